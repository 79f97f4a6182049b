#pragma once
// The game's decorated window, the frame of the shop, pause, options, help and confirmations.
// Layouts create it under the class name "VEKPopup"
// (registered at start-up with createPopup). Owned by its parent container; main thread only.
#include "gui/Window.h"

namespace tesk::GUI {
class Control;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class Popup : public tesk::GUI::Window {
public:
    static constexpr const char* kClassName = "VEKPopup";

    Popup(const char* name, tesk::GUI::ParentControl* parent);
};

// The control factory's creator for "VEKPopup": a new Popup that the caller owns.
tesk::GUI::Control* createPopup(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
