#pragma once
// A one-line field for a short name typed by the player: letters and digits of any script,
// backspace, at most 11 characters, and a blinking caret picture after the last character.
// Hears keys only while it has focus. Owns its widget and caption; the caret texture belongs
// to the content cache.
#include <cstdint>
#include <memory>

#include "core/WString.h"
#include "gui/ControlListener.h"
#include "gui/SkinnedControl.h"
#include "gui/text/Caption.h"

namespace tesk {
class Texture;
}

namespace tesk::GUI {

class Widget;

class Edit : public SkinnedControl, public ControlListener {
public:
    static constexpr int32_t kMaxLength = 11;
    static constexpr uint32_t kBlinkMs = 500;
    static constexpr int32_t kKeyBackspace = 8;
    static constexpr int32_t kKeyDelete = 46;

    Edit(const char* name, ParentControl* parent);
    ~Edit() override;

    void Draw() override;
    // key carries the key code in its upper 16 bits.
    void OnKeyDown(int32_t reserved, int32_t key, int32_t altMask, char16_t character) override;
    void OnFocus(int32_t reserved) override;
    void OnBlur(int32_t reserved) override;
    void SetProperty(const char* name, const char* value) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // A text that begins with "$" is resolved as localised text.
    void set_text(const WString& text);
    // Offers a text the player may keep as it is; the first key that types or erases replaces it
    // whole. Resolved like set_text.
    void suggest(const WString& text);
    bool isSuggestion() const { return suggestion_; }
    // The text as the field last showed it.
    WString get_text() const;
    // The typed text and the caret, which always stands after its last character.
    const WString& get_typed() const { return text_; }
    int32_t get_caret() const { return caret_; }
    bool isCaretShown() const { return caretShown_; }
    bool isBlinking() const { return blinking_; }
    // The text area: the rectangle inset by the padding fractions.
    Rect get_textRect();
    // The caret quad for the text as it stands (pixels).
    Rect get_caretRect();

private:
    void restartBlink();
    void drawCaret();
    static bool isTypable(char16_t character);

    WString text_;
    int32_t caret_ = 0;
    int32_t maxLength_ = kMaxLength;
    Caption caption_;
    std::unique_ptr<Widget> widget_;
    Texture* caretTexture_ = nullptr;
    bool caretShown_ = false;
    bool blinking_ = false;
    bool suggestion_ = false;
    uint32_t lastBlink_ = 0;
};

}  // namespace tesk::GUI
