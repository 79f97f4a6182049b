#pragma once
// A modal note to the player with one OK button. Where no one can answer it (a headless
// video driver, or no video at all) it never waits: the text goes to standard error and the
// call returns at once.
#include <string>

namespace platform {

class Window;

class MessageBox {
public:
    enum class Icon { Information, Warning, Error };

    // parent may be null. Returns when the player closed the box (or at once, see above).
    static void show(Window* parent, const std::u16string& text, const std::u16string& caption, Icon icon);
};

}  // namespace platform
