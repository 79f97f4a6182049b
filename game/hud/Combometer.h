#pragma once
// The HUD's combo bar: a progress bar (its graduation lines come with the HUD).
// Layouts create it under the class name "VEKCombometer"
// (registered at start-up with createCombometer). Owned by its parent container; main thread only.
#include "gui/ProgressBar.h"

namespace tesk::GUI {
class Control;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class Combometer : public tesk::GUI::ProgressBar {
public:
    static constexpr const char* kClassName = "VEKCombometer";

    Combometer(const char* name, tesk::GUI::ParentControl* parent);
};

// The control factory's creator for "VEKCombometer": a new Combometer that the caller owns.
tesk::GUI::Control* createCombometer(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
