#pragma once
// The help book's owner (the in-level menu): it opens and closes the book's pop-up and finds the
// controls the book fills. The one interface through which the book reaches whoever shows it.
#include <string>

namespace tesk::GUI {
class Control;
}

namespace vek {

class IHelpController {
public:
    virtual ~IHelpController() = default;
    // true opens the book's pop-up, false closes it.
    virtual void showHelp(bool shown) = 0;
    // A control of the help window by name ("popup-help" holds the book's controls), or null.
    virtual tesk::GUI::Control* getHelpControl(const std::string& name) = 0;
};

}  // namespace vek
