/*
 * Draws and measures text through a glyph set, adding shadow and outline as extra passes of the
 * same text. The flat drawing methods take get_drawScale once, draw the shadow first and the main
 * colour last, so that the effects lie underneath. Draw and DrawTextInRect also draw the outline;
 * DrawClipped and printLine have the shadow only, and Draw3D has neither. Shadow and outline
 * distances are added to the coordinates as they are, without the text's scale.
 */
#include "gui/font/Font.h"

#include "gui/Screen.h"
#include "gui/font/Glyphs.h"

namespace tesk::GUI {

namespace {
// Effect passes take the main colour's alpha with their own red, green and blue.
uint32_t withAlphaOf(uint32_t colour, uint32_t alphaSource) { return (colour & 0x00FFFFFFu) | (alphaSource & 0xFF000000u); }
Rect moved(const Rect& r, float dx, float dy) { return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }
}  // namespace

Font::Font(Glyphs* glyphs, const std::string& name) : glyphs_(glyphs), name_(name) { set_size(16); }

void Font::set_size(int pixels) { size_ = pixels; }

// Size 24 over glyphs built at 48 pixels gives 0.5; a set with pixel size 0 gives 0 instead of a
// division by zero.
float Font::get_scale() const {
    return glyphs_ != nullptr && glyphs_->getPixelSize() > 0 ? float(size_) / float(glyphs_->getPixelSize()) : 0.0f;
}

// Sizes count as pixels of a window 768 high: at a height of 1080 the factor is 1.40625, so size
// 24 comes out as 33.75 pixels.
float Font::get_drawScale() const { return get_scale() * (Screen::height() / 768.0f); }

float Font::get_lineHeight() const { return glyphs_ == nullptr ? 0.0f : glyphs_->get_lineHeight(get_drawScale()); }

float Font::measure(WStringView text) const {
    return glyphs_ == nullptr ? 0.0f : glyphs_->MeasureText(get_drawScale(), text);
}

void Font::Draw(float x, float y, WStringView text) const {
    if (glyphs_ == nullptr) {
        return;
    }
    const float k = get_drawScale();
    if (shadowOffset_ != 0.0f) {
        glyphs_->DrawLine(shadowColour_, x, y + shadowOffset_, k, text);
    }
    // Four copies, each shifted to one side, form the outline. A negative width only swaps the
    // sides and looks the same.
    if (const float w = outlineWidth_; w != 0.0f) {
        glyphs_->DrawLine(outlineColour_, x - w, y, k, text);
        glyphs_->DrawLine(outlineColour_, x + w, y, k, text);
        glyphs_->DrawLine(outlineColour_, x, y + w, k, text);
        glyphs_->DrawLine(outlineColour_, x, y - w, k, text);
    }
    glyphs_->DrawLine(colour_, x, y, k, text);
}

void Font::DrawClipped(float x, float y, WStringView text, const Rect& clip) const {
    if (glyphs_ == nullptr) {
        return;
    }
    const float k = get_drawScale();
    if (shadowOffset_ != 0.0f) {
        glyphs_->DrawLineClipped(shadowColour_, x, y + shadowOffset_, k, text, clip);
    }
    glyphs_->DrawLineClipped(colour_, x, y, k, text, clip);
}

void Font::printLine(float x, float y, WStringView text) const {
    if (glyphs_ == nullptr) {
        return;
    }
    const float k = get_drawScale();
    if (shadowOffset_ != 0.0f) {
        glyphs_->DrawLine(shadowColour_, x, y + shadowOffset_, k, text);
    }
    glyphs_->DrawLine(colour_, x, y, k, text);
}

Rect Font::GetTextRect(const Rect& rect, WStringView text, int alignment, int count) const {
    return glyphs_ == nullptr ? Rect() : glyphs_->GetTextRect(get_drawScale(), rect, text, alignment, count);
}

Rect Font::GetCharRect(const Rect& rect, WStringView text, int index) const {
    return glyphs_ == nullptr ? Rect() : glyphs_->GetCharRect(get_drawScale(), rect, text, index);
}

void Font::DrawTextInRect(const Rect& rect, WStringView text, int alignment, int count, int verticalAlignment) const {
    if (glyphs_ == nullptr) {
        return;
    }
    const float k = get_drawScale();
    if (shadowOffset_ != 0.0f) {
        // Unlike in Draw, the effects take the text's alpha here: a main colour of 0x80FFFFFF
        // turns a shadow of 0xFF000000 into 0x80000000, so they fade together with the text.
        glyphs_->DrawTextInRect(withAlphaOf(shadowColour_, colour_), k, text, moved(rect, 0.0f, shadowOffset_),
                                alignment, count, verticalAlignment);
    }
    if (const float w = outlineWidth_; w != 0.0f) {
        const uint32_t outline = withAlphaOf(outlineColour_, colour_);
        const float offsets[][2] = {{-w, 0.0f}, {w, 0.0f}, {0.0f, -w}, {0.0f, w}};
        for (const auto& o : offsets) {
            glyphs_->DrawTextInRect(outline, k, text, moved(rect, o[0], o[1]), alignment, count, verticalAlignment);
        }
    }
    glyphs_->DrawTextInRect(colour_, k, text, rect, alignment, count, verticalAlignment);
}

// No scale is passed on, so neither the font's size nor the window's height affects this text.
void Font::Draw3D(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, WStringView text) const {
    if (glyphs_ != nullptr) {
        glyphs_->DrawLine3D(colour_, p0, p1, p2, text);
    }
}

}  // namespace tesk::GUI
