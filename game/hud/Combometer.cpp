#include "hud/Combometer.h"

namespace vek {

Combometer::Combometer(const char* name, tesk::GUI::ParentControl* parent) : tesk::GUI::ProgressBar(name, parent) {}

tesk::GUI::Control* createCombometer(const char* name, tesk::GUI::ParentControl* parent) { return new Combometer(name, parent); }

}  // namespace vek
