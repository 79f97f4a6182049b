#pragma once
// Contact sheets of generated pictures for a person to look at: a picture painted from its
// recipe, and copied scaled into a cell of a larger sheet.
#include <algorithm>
#include <vector>

#include "Canvas.h"
#include "PictureCatalogue.h"

namespace quorlund::pictures::contact {

inline Canvas painted(const PictureRecipe& recipe) {
    Canvas canvas(recipe.width, recipe.height);
    recipe.paint(canvas);
    return canvas;
}

// Copies the picture into the sheet at (left, top), scaled to fit a cell of the given size.
inline void thumbnail(Canvas& sheet, const Canvas& picture, int left, int top, int cell) {
    const float scale = float(cell) / float(std::max(picture.width(), picture.height()));
    const int w = int(float(picture.width()) * scale), h = int(float(picture.height()) * scale);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = picture.pixel(int(float(x) / scale), int(float(y) / scale));
            if ((argb >> 24) != 0) {
                sheet.rect(float(left + x), float(top + y), float(left + x + 1), float(top + y + 1), argb);
            }
        }
    }
}

// The inked pixels of a square of the picture: its shape.
inline std::vector<bool> inkShape(const Canvas& picture, int left, int top, int size) {
    std::vector<bool> shape;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            shape.push_back((picture.pixel(x, y) >> 24) > 128);
        }
    }
    return shape;
}

// The share of two shapes' pixels that only one of them covers.
inline double shapeDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
    int either = 0;
    int one = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        either += a[i] || b[i] ? 1 : 0;
        one += a[i] != b[i] ? 1 : 0;
    }
    return either == 0 ? 0.0 : double(one) / double(either);
}

}  // namespace quorlund::pictures::contact
