#pragma once
// A skinned control that shows a text block in the font of its current skin state. Its
// pointer area is the text itself, so an empty label cannot be hit. The font belongs to the
// skin; the text is the label's own.
#include "gui/SkinnedControl.h"
#include "gui/text/Caption.h"

namespace tesk::GUI {

class Label : public SkinnedControl, public Caption {
public:
    Label(const char* name, ParentControl* parent);
    using Caption::set_rect;
    using Control::set_rect;

    void Draw() override;
    Rect GetRect() const override;
    Rect GetAbsoluteRect() override;
    void SetProperty(const char* name, const char* value) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;
    virtual Rect GetTextRect();

    // A null format does nothing; "$key"s are localised, then the format is applied.
    template <class... Args>
    void set_text(const char16_t* format, const Args&... args) {
        if (format != nullptr) {
            set_textFormat(format, args...);
        }
    }
    // "$key"s are localised; never read as a format (the text may hold "%").
    void set_localText(const char16_t* text) { Caption::set_text(text); }
    // Shown as it stands: never read as a format or a text key.
    void set_plainText(const char16_t* text) { Caption::set_verbatim(text); }
};

}  // namespace tesk::GUI
