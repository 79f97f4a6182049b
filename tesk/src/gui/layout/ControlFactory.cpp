/*
 * Keeps creator functions by class name in a single instance made on first use, and calls the
 * matching one on request.
 */
#include "gui/layout/ControlFactory.h"

namespace tesk::GUI {

std::unique_ptr<ControlFactory> ControlFactory::instance_;

ControlFactory* ControlFactory::getInstance() {
    if (!instance_) {
        instance_.reset(new ControlFactory());
    }
    return instance_.get();
}

void ControlFactory::destroyInstance() { instance_.reset(); }

bool ControlFactory::registerClass(const std::string& className, Creator creator) {
    creators_.emplace(className, std::move(creator));
    return false;
}

Control* ControlFactory::create(const std::string& className, const char* name, ParentControl* parent) const {
    auto found = creators_.find(className);
    // An entry registered with an empty function counts as unknown, because calling it would throw
    // std::bad_function_call.
    if (found == creators_.end() || !found->second) {
        return nullptr;
    }
    return found->second(name, parent);
}

}  // namespace tesk::GUI
