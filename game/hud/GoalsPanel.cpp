#include "hud/GoalsPanel.h"

namespace vek {

GoalsPanel::GoalsPanel(const char* name, tesk::GUI::ParentControl* parent) : tesk::GUI::Panel(name, parent) {}

tesk::GUI::Control* createGoalsPanel(const char* name, tesk::GUI::ParentControl* parent) { return new GoalsPanel(name, parent); }

}  // namespace vek
