// Pictures the engine's own controls ask for.
#include "PictureCatalogue.h"

namespace quorlund::pictures {

namespace {

// The text field's caret: drawn as a square as tall as a line of text, so the bar stands in the
// middle of a clear picture; light with a dark outline, it shows on light and dark fields.
void textCursor(Canvas& canvas) {
    const float w = float(canvas.width());
    const float h = float(canvas.height());
    canvas.roundedRect(w / 2.0f - 2.0f, 3.0f, w / 2.0f + 2.0f, h - 3.0f, 1.5f, 0xFFFFF6DCu);
    canvas.outline(1.5f, 0xFF2B1D12u);
}

}  // namespace

std::vector<PictureRecipe> PictureCatalogue::enginePictures() {
    return {
        {"store/textures/ui/text_cursor.png", 32, 32, textCursor},
    };
}

}  // namespace quorlund::pictures
