#pragma once
// The help book's owner (the in-level menu): it opens and closes the book's pop-up and finds it.
namespace tesk::GUI {
class Control;
}

namespace vek {

class IHelpController {
public:
    virtual ~IHelpController() = default;
    // false closes the book.
    virtual void showHelp(bool open) = 0;
    // The pop-up "popup-help" that holds the book's controls, or null.
    virtual tesk::GUI::Control* getHelpControl() = 0;
};

}  // namespace vek
