#pragma once
// The HUD's combo bar.
// Layouts create it under the class name "VEKCombometer"
// (registered at start-up with createCombometer). Owned by its parent container; main thread only.
#include "gui/Panel.h"

namespace tesk::GUI {
class Control;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class Combometer : public tesk::GUI::Panel {
public:
    static constexpr const char* kClassName = "VEKCombometer";

    Combometer(const char* name, tesk::GUI::ParentControl* parent);
};

// The control factory's creator for "VEKCombometer": a new Combometer that the caller owns.
tesk::GUI::Control* createCombometer(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
