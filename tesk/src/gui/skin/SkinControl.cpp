/*
 * Stores a control's elements in a map by name; looking up a name it lacks gives null, not an
 * error.
 */
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

SkinElement* SkinControl::GetElement(const std::string& name) const {
    const auto found = elements_.find(name);
    return found == elements_.end() ? nullptr : found->second.get();
}

void SkinControl::addElement(const std::string& name, std::unique_ptr<SkinElement> element) {
    elements_[name] = std::move(element);
}

}  // namespace tesk::GUI
