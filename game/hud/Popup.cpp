#include "hud/Popup.h"

namespace vek {

Popup::Popup(const char* name, tesk::GUI::ParentControl* parent) : tesk::GUI::Window(name, parent) {}

tesk::GUI::Control* createPopup(const char* name, tesk::GUI::ParentControl* parent) { return new Popup(name, parent); }

}  // namespace vek
