#pragma once
// A button with a checked flag that forces the checked skin state at every draw; menus use it
// for tabs and radio-style choices and set the flag themselves (a click does not toggle it,
// releasing a key while it has focus does). Owns what its button base owns.
#include "gui/Button.h"

namespace tesk::GUI {

class CheckButton : public Button {
public:
    CheckButton(const char* name, ParentControl* parent);

    void Draw() override;
    void set_state(int32_t state) override;
    void onKeyUp(int32_t key, int32_t altMask, char16_t character) override;

    bool set_glyphTexture(Texture* texture);
    // Takes effect at the next draw.
    void set_checked(bool checked) { checked_ = checked; }
    bool is_checked() const { return checked_; }
    int32_t get_requestedState() const { return requestedState_; }

private:
    bool checked_ = false;
    int32_t requestedState_ = kStateNormal;
};

}  // namespace tesk::GUI
