#pragma once
// The owner of the options pop-up: closes it and finds its controls.
#include <string>

namespace tesk::GUI {
class Control;
}

namespace vek {

class IOptionsController {
public:
    virtual ~IOptionsController() = default;
    virtual void closeOptions() = 0;
    virtual void acceptOptions() = 0;
    // Null when the options window or the control does not exist.
    virtual tesk::GUI::Control* getOptionsControl(const std::string& name) = 0;
};

}  // namespace vek
