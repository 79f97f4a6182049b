#pragma once
// Builds control trees from ".ui" layout files (XML, root "ui" version "0.1"), applies their
// properties, keeps the loaded menus by their root window's name and holds the skin that the
// layouts' "skin" properties name. Owns the root windows of its menus (and through them their
// children and owned handlers); the skin belongs to the content cache.
#include <cstdint>
#include <map>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

namespace tesk {
class ResourceData;
}

namespace tesk::GUI {

class Container;
class Control;
class MenuHandler;
class ParentControl;
class SkinContainer;
class Window;

class Scheme {
public:
    static constexpr const char* kVersion = "0.1";
    // Layout numbers always use "." whatever the user's locale; unreadable text is 0.
    static float parseNumber(const char* text);

    Scheme();
    virtual ~Scheme();
    Scheme(const Scheme&) = delete;
    Scheme& operator=(const Scheme&) = delete;

    // Builds a menu whose root window gets the handler (owned by the menu); true on success.
    bool loadScheme(ResourceData& resource, MenuHandler* handler, ParentControl* parent);
    // A detached tree without handler; the caller owns the result. Null on failure.
    Window* loadSchemeTemplate(ResourceData& resource);
    // The built-in classes, else the control factory; null (logged) for an unknown class.
    Control* createControl(ParentControl* parent, const char* className, const char* name);
    // The game's skin: loaded now when the scheme is active, else at the next loadSkin.
    void setGameSkin();
    // Loads the skin file through the content cache.
    void loadSkin();

    SkinContainer* getSkin() const { return skin_; }
    void setSkin(SkinContainer* skin) { skin_ = skin; }
    const std::string& getSkinFile() const { return skinFile_; }
    Window* findMenu(const std::string& name) const;
    // Deletes every loaded menu (their owned handlers with them), as an owner does before it goes.
    void unloadMenus();
    const std::map<std::string, Window*>& getMenus() const { return menus_; }

protected:
    // Called before a menu's root is deleted (replaced by a menu of the same name).
    virtual void onMenuDeleted(Window* /*menu*/) {}

private:
    // The layout's root widget element, or null (logged unless the file is simply no layout).
    tinyxml2::XMLElement* openLayout(ResourceData& resource, const char* method, tinyxml2::XMLDocument& document);
    Control* loadWidget(tinyxml2::XMLElement* element, ParentControl* parent, Container* container,
                        MenuHandler* handler);
    void loadProperties(tinyxml2::XMLElement* element, Control* control);

    SkinContainer* skin_ = nullptr;
    std::string skinFile_ = "store/gui/default.moss";
    bool active_ = false;
    std::map<std::string, Window*> menus_;
};

}  // namespace tesk::GUI
