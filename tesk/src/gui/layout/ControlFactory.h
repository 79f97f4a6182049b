#pragma once
// The process-wide registry of control classes that the game adds to the toolkit's own: the
// layout loader asks it for every class name it does not know. Created on first use, lives
// until destroyInstance; the controls it creates belong to the caller.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tesk::GUI {

class Control;
class ParentControl;

class ControlFactory {
public:
    using Creator = std::function<Control*(const char* name, ParentControl* parent)>;

    static ControlFactory* getInstance();
    static void destroyInstance();

    // Keeps an existing registration of the same name; always answers false.
    bool registerClass(const std::string& className, Creator creator);
    // Null when the class is not registered.
    Control* create(const std::string& className, const char* name, ParentControl* parent) const;
    bool isRegistered(const std::string& className) const { return creators_.count(className) != 0; }

private:
    ControlFactory() = default;

    static std::unique_ptr<ControlFactory> instance_;
    std::map<std::string, Creator> creators_;
};

}  // namespace tesk::GUI
