/*
 * Builds trees of GUI controls from XML layouts and keeps the loaded menus by name. Both loaders
 * check the document in openLayout() and then let loadWidget() create the controls recursively,
 * with loadProperties() applying the settings of each. loadScheme() puts its window into menus_,
 * where the scheme owns it, while loadSchemeTemplate() hands its window to the caller. Controls
 * are given skin_ as it stands while they are being built, so the skin has to be loaded before the
 * layouts that use it.
 */
#include "gui/layout/Scheme.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/Log.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/CheckButton.h"
#include "gui/Edit.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/Panel.h"
#include "gui/ProgressBar.h"
#include "gui/Screen.h"
#include "gui/TrackBar.h"
#include "gui/Window.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk::GUI {

namespace {

// The first child element of either name; null when neither is present.
const tinyxml2::XMLElement* either(const tinyxml2::XMLElement* element, const char* a, const char* b) {
    // When both names are present, the first one wins.
    const tinyxml2::XMLElement* found = element->FirstChildElement(a);
    return found != nullptr ? found : element->FirstChildElement(b);
}

// Four numbers from the named children; false when one is missing.
bool readFour(const tinyxml2::XMLElement* element, const char* const names[4][2], float out[4]) {
    // On failure the earlier entries of out are already written, so the caller must not use any of
    // them.
    for (int i = 0; i < 4; ++i) {
        const tinyxml2::XMLElement* part = either(element, names[i][0], names[i][1]);
        if (part == nullptr) {
            return false;
        }
        // An element that is present but empty reads as 0 and does not count as missing.
        out[i] = Scheme::parseNumber(part->GetText());
    }
    return true;
}

// The third and fourth values are sizes under either name: loadProperties() adds them to x and y
// even when they are written as "right" and "bottom".
const char* const kRectNames[4][2] = {{"x", "left"}, {"y", "top"}, {"width", "right"}, {"height", "bottom"}};
const char* const kPaddingNames[4][2] = {{"left", "left"}, {"right", "right"}, {"top", "top"}, {"bottom", "bottom"}};

// Gives the log messages an empty string for a control without a name.
const char* nameOf(const Control* control) {
    const char* name = control->get_name();
    return name != nullptr ? name : "";
}

}  // namespace

Scheme::Scheme() = default;

// Deletes the remaining menus without calling onMenuDeleted(), unlike unloadMenus().
Scheme::~Scheme() {
    for (auto& [name, root] : menus_) {
        Log::info("Scheme::~Scheme() %s\n", name);
        delete root;
    }
}

void Scheme::unloadMenus() {
    std::map<std::string, Window*> menus;
    // Emptying menus_ first means that findMenu() no longer returns a dying window while the
    // callbacks and destructors run, and that changes to menus_ made by them cannot disturb the
    // loop.
    menus.swap(menus_);
    for (auto& [name, root] : menus) {
        // Called before the delete, so the window is still valid inside the callback.
        onMenuDeleted(root);
        delete root;
    }
}

Window* Scheme::findMenu(const std::string& name) const {
    auto found = menus_.find(name);
    return found != menus_.end() ? found->second : nullptr;
}

void Scheme::setGameSkin() {
    skinFile_ = "store/gui/vek.moss";
    // Before loadSkin() has run, only the path is changed and loadSkin() picks it up later;
    // afterwards the new skin is loaded at once.
    if (active_) {
        skin_ = ContentManager::getInstance()->LoadSkin(skinFile_);
    }
}

void Scheme::loadSkin() {
    active_ = true;
    skin_ = ContentManager::getInstance()->LoadSkin(skinFile_);
}

// Returns the first widget element under the root, or null when the layout is refused. The element
// belongs to document, so the caller has to keep that alive while it builds the controls.
tinyxml2::XMLElement* Scheme::openLayout(ResourceData& resource, const char* method, tinyxml2::XMLDocument& document) {
    const char* bytes = resource.isOpen() ? resource.data() : nullptr;
    if (bytes == nullptr) {
        Log::error("Scheme::loadScheme() Can not load UI scheme from file %s. Resource reading failed\n",
                   resource.getName());
        return nullptr;
    }
    if (document.Parse(bytes, size_t(resource.getSize())) != tinyxml2::XML_SUCCESS) {
        Log::error("Scheme::%s() UI scheme '%s' parsing error(%d): %s\n", method, resource.getName(),
                   document.ErrorLineNum(), document.ErrorStr());
        return nullptr;
    }
    tinyxml2::XMLElement* root = document.RootElement();
    // An empty layout or one with another root name is refused without a message.
    if (root == nullptr || root->FirstChildElement() == nullptr || std::strcmp(root->Name(), "ui") != 0) {
        return nullptr;
    }
    const char* version = root->Attribute("version");
    // Versions are compared as text, so "1" and "1.0" are different.
    if (version == nullptr || std::strcmp(version, kVersion) != 0) {
        Log::error("Scheme::%s() Wrong scheme version '%s'. Only '%s' supported by this build\n", method,
                   version != nullptr ? version : "", kVersion);
        return nullptr;
    }
    tinyxml2::XMLElement* first = root->FirstChildElement();
    // Only the first child of the root is looked at; anything after it is ignored.
    if (std::strcmp(first->Name(), "widget") != 0) {
        Log::warning("Scheme::%s() Unknown element type '%s'\n", method, first->Name());
        return nullptr;
    }
    return first;
}

bool Scheme::loadScheme(ResourceData& resource, MenuHandler* handler, ParentControl* parent) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = openLayout(resource, "loadScheme", document);
    if (element == nullptr) {
        return false;
    }
    // The root is entered in the menus map by name and carries the handler: only a named window can.
    const char* rootName = element->Attribute("name");
    if (rootName == nullptr || *rootName == 0) {
        Log::error("Scheme::loadScheme() UI scheme '%s' has a nameless root widget\n", resource.getName());
        return false;
    }
    // No container is passed, so loadWidget() neither attaches the root window nor gives it the
    // handler; nested windows do get it.
    Control* root = loadWidget(element, parent, nullptr, handler);
    if (root == nullptr) {
        return false;
    }
    // The kind has to be checked before the cast below, and the container is needed because that
    // is where the children go.
    if (root->get_kind() != kKindWindow || root->GetContainer() == nullptr) {
        Log::error("Scheme::loadScheme() UI scheme '%s' has a root that is no window\n", resource.getName());
        delete root;
        return false;
    }
    auto* window = static_cast<Window*>(root);
    window->setHandler(handler);
    // Ownership of the handler is given to the window only here, after every check has passed; a
    // load that returned false has not taken it over.
    window->setOwnsHandler(true);
    // The old menu is looked up only once the new one is complete, so a failed load leaves the old
    // one in place.
    auto found = menus_.find(rootName);
    if (found != menus_.end()) {
        // A menu loaded again under its name replaces the old one, which must not leak.
        Log::warning("Scheme::loadScheme() Menu '%s' loaded again; the previous one is deleted\n", rootName);
        onMenuDeleted(found->second);
        delete found->second;
        found->second = window;
    } else {
        menus_.emplace(rootName, window);
    }
    return true;
}

Window* Scheme::loadSchemeTemplate(ResourceData& resource) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = openLayout(resource, "loadSchemeTemplate", document);
    if (element == nullptr) {
        return nullptr;
    }
    // Stands in as the parent, so that loadWidget() treats the root as a nested widget and
    // attaches it. The windows of a template get a null handler.
    Container temporary(nullptr);
    Control* root = loadWidget(element, nullptr, &temporary, nullptr);
    if (root == nullptr) {
        return nullptr;
    }
    // The container is local and dies on return, so the root must be taken out of it and its
    // parent cleared first. From here on the root belongs to this method, and then to the caller.
    temporary.detachChild(root);
    root->set_parent(nullptr);
    if (root->get_kind() != kKindWindow || root->GetContainer() == nullptr) {
        Log::error("Scheme::loadSchemeTemplate() UI scheme '%s' has a root that is no window\n", resource.getName());
        delete root;
        return nullptr;
    }
    return static_cast<Window*>(root);
}

// Reads a leading number regardless of the locale. std::from_chars accepts neither leading spaces
// nor a plus sign, so both are skipped first. " +12.5px" gives 12.5, while null, "abc" and a
// number too large for a float give 0.
float Scheme::parseNumber(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
        ++text;
    }
    if (*text == '+') {
        ++text;
    }
    float value = 0.0f;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, value).ec != std::errc()) {
        return 0.0f;
    }
    return value;
}

// The toolkit's own names are tested first, so a class registered in ControlFactory under one of
// them is never reached.
Control* Scheme::createControl(ParentControl* parent, const char* className, const char* name) {
    const std::string type = className != nullptr ? className : "";
    if (type == "TESKButton") return new Button(name, parent);
    if (type == "TESKCheckButton") return new CheckButton(name, parent);
    if (type == "TESKEdit") return new Edit(name, parent);
    if (type == "TESKProgressBar") return new ProgressBar(name, parent);
    if (type == "TESKImage") return new Image(name, parent);
    if (type == "TESKLabel") return new Label(name, parent);
    if (type == "TESKList") return new List(name, parent);
    if (type == "TESKWindow") return new Window(name, parent);
    if (type == "TESKTrackBar") return new TrackBar(name, parent);
    if (type == "TESKCheckBox") return new CheckBox(name, parent);
    if (type == "TESKPanel") return new Panel(name, parent);
    Control* control = ControlFactory::getInstance()->create(type, name, parent);
    if (control == nullptr) {
        Log::error("Scheme::createControl() Undefined control class '%s'\n", type);
    }
    return control;
}

Control* Scheme::loadWidget(tinyxml2::XMLElement* element, ParentControl* parent, Container* container,
                            MenuHandler* handler) {
    // A widget the toolkit cannot make is skipped with its whole subtree.
    Control* control = createControl(parent, element->Attribute("class"), element->Attribute("name"));
    if (control == nullptr) {
        return nullptr;
    }
    // The children of a control that is no window go into the container that holds the control
    // itself, so they end up as its siblings; a window collects them in its own container.
    Container* children = container;
    const bool isWindow = control->get_kind() == kKindWindow && control->GetContainer() != nullptr;
    if (isWindow) {
        if (container != nullptr) {
            control->GetContainer()->setHandler(handler);
            // A window is attached before its children are built, so its place in the tree is
            // already known while they load.
            control->set_parent(container);
            container->addChild(control);
        }
        children = control->GetContainer();
    }
    // Children are handled in document order; elements other than "property" and "item" are
    // skipped silently.
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "property") == 0) {
            loadProperties(child, control);
        } else if (std::strcmp(child->Name(), "item") == 0) {
            for (tinyxml2::XMLElement* widget = child->FirstChildElement("widget"); widget != nullptr;
                 widget = widget->NextSiblingElement("widget")) {
                // The call attaches the new widget to children itself, so the result is needed
                // only when there is no container. A widget that fails returns null and its
                // siblings are still loaded.
                Control* built = loadWidget(widget, parent, children, handler);
                if (children == nullptr) {
                    delete built;  // under a root that is no window: nowhere to attach it
                }
            }
        }
    }
    // Other controls are attached only now, after their properties and nested widgets, so those
    // nested widgets come before them in the container.
    if (!isWindow && container != nullptr) {
        control->set_parent(container);
        container->addChild(control);
    }
    return control;
}

// Applies the settings in document order. A faulty one is logged or ignored and the rest still
// apply; names not handled here are passed to the control.
void Scheme::loadProperties(tinyxml2::XMLElement* element, Control* control) {
    const bool isWindow = control->get_kind() == kKindWindow;
    for (tinyxml2::XMLElement* property = element->FirstChildElement(); property != nullptr;
         property = property->NextSiblingElement()) {
        const std::string key = property->Name();
        const char* text = property->GetText();
        const std::string value = text != nullptr ? text : "";
        if (key == "rect" || key == "impactrect") {
            float v[4];
            if (!readFour(property, kRectNames, v)) {
                Log::error("Scheme::loadProperties() Incomplete '%s' of control '%s' skipped\n", key,
                           nameOf(control));
                continue;
            }
            if (key == "impactrect") {
                // Position and size become edges: 10, 20, 100, 30 gives 10, 20, 110, 50. Unlike
                // "rect", this is not widened on the narrower screens.
                control->set_impactRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
                continue;
            }
            float left = v[0];
            float right = v[0] + v[2];
            const int width = int(Screen::width());
            const int height = int(Screen::height());
            // Layouts are drawn for 16:9; on 4:3 and 5:4 screens windows spread to fill the width.
            if (isWindow && ((width == 1024 && height == 768) || (width == 1280 && height == 1024))) {
                // An eighth of the width is added on each side: a window from 100 to 900 becomes 0
                // to 1000.
                left -= v[2] / 8.0f;
                right += v[2] / 8.0f;
            }
            control->set_rect(left, v[1], right, v[1] + v[3]);
        } else if (key == "padding") {
            float v[4];
            if (!readFour(property, kPaddingNames, v)) {
                Log::error("Scheme::loadProperties() Incomplete '%s' of control '%s' skipped\n", key,
                           nameOf(control));
                continue;
            }
            // The values are read as left, right, top, bottom, but Rect takes left, top, right,
            // bottom, hence the swapped indices.
            control->set_innerMargins(Rect(v[0], v[2], v[1], v[3]));
        } else if (key == "skin") {
            control->SetSkin(skin_, value.c_str());
        } else if (key == "visible") {
            // Only the exact text "true" switches a flag on; "True", "1" and an empty value switch
            // it off.
            control->set_visible(value == "true");
        } else if (key == "enabled") {
            control->set_enabled(value == "true");
        } else if (key == "focusable") {
            control->set_focusable(value == "true");
        } else if (key == "effect") {
            // An unknown effect leaves the control as it is, without a message.
            if (value == "blink") {
                control->set_effect(kEffectBlink);
            } else if (value == "fadein") {
                control->set_effect(kEffectFadeIn);
            } else if (value == "fadeout") {
                control->set_effect(kEffectFadeOut);
            }
        } else if (key == "opacity") {
            // Text that is no number reads as 0, and "1.5" is cut to 1.
            control->set_opacity(std::clamp(parseNumber(value.c_str()), 0.0f, 1.0f));
        } else if (key == "positioning") {
            if (value == "percents") {
                control->set_positioning(kPercents);
            } else if (value == "absolute") {
                control->set_positioning(kAbsolute);
            } else {
                Log::error("Scheme::loadProperties() Unknown positioning type type '%s'\n", value);
            }
        } else if (key == "orientation") {
            if (value == "vertical") {
                control->set_orientation(1);
            } else if (value == "horizontal") {
                control->set_orientation(0);
            } else {
                Log::error("Scheme::loadProperties() Unknown orientation type '%s'\n", value);
            }
        } else if (key == "sfx") {
            // Sounds are named relative to the sounds folder: "click.wav" becomes
            // "store/sounds/click.wav".
            control->set_clickSound(("store/sounds/" + value).c_str());
        } else if (key == "sfxdisable") {
            control->set_disabledSound(("store/sounds/" + value).c_str());
        } else if (value.empty()) {
            // This test comes after the names handled above, so only properties meant for
            // SetProperty() are refused for being empty.
            Log::error("Skip empty value for property '%s' of control '%s'\n", key, nameOf(control));
        } else {
            // Both strings are local to this round of the loop, so the pointers are valid only
            // during the call.
            control->SetProperty(key.c_str(), value.c_str());
        }
    }
}

}  // namespace tesk::GUI
