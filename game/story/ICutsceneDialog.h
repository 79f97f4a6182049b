#pragma once
// What a cut scene needs of its dialogue window: the "next" and confirmed-skip clicks, the
// subtitle of a speaker, the text panel, the dialogue mode with its cinematic bars, and the bars'
// state. The story scene's brief menu answers it; tests put a fake in its place.
#include <cstdint>
#include <string>

namespace vek {

class ICutsceneDialog {
public:
    virtual ~ICutsceneDialog() = default;

    // Each reports a click once.
    virtual bool consumeNextClick() = 0;
    virtual bool consumeSkipClick() = 0;
    // key: a "$" text key, resolved by the window's text label.
    virtual void typeText(int32_t speaker, const std::string& key) = 0;
    virtual void showCutsceneDialog(bool show) = 0;
    // true opens the bars; false closes them with the fade to black.
    virtual void setDialogActive(bool active) = 0;
    // 0 once the bars are closed (or were never opened).
    virtual int32_t getLetterbox() const = 0;
};

}  // namespace vek
