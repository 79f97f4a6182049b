#pragma once
// The HUD strip that shows the level's goals.
// Layouts create it under the class name "VEKGoals"
// (registered at start-up with createGoalsPanel). Owned by its parent container; main thread only.
#include "gui/Panel.h"

namespace tesk::GUI {
class Control;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class GoalsPanel : public tesk::GUI::Panel {
public:
    static constexpr const char* kClassName = "VEKGoals";

    GoalsPanel(const char* name, tesk::GUI::ParentControl* parent);
};

// The control factory's creator for "VEKGoals": a new GoalsPanel that the caller owns.
tesk::GUI::Control* createGoalsPanel(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
