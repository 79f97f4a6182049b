#include "hud/ClearPlace.h"

#include <algorithm>

namespace vek {

bool ClearPlace::overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

float ClearPlace::covered(const std::vector<tesk::Rect>& box, const std::vector<tesk::Rect>& areas) {
    float pixels = 0.0f;
    for (const tesk::Rect& part : box) {
        for (const tesk::Rect& area : areas) {
            if (overlaps(part, area)) {
                pixels += (std::min(part.right, area.right) - std::max(part.left, area.left)) *
                          (std::min(part.bottom, area.bottom) - std::max(part.top, area.top));
            }
        }
    }
    return pixels;
}

size_t ClearPlace::choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas) {
    size_t best = 0;
    float least = -1.0f;
    for (size_t i = 0; i < places.size(); ++i) {
        const float pixels = covered(places[i], areas);
        if (pixels <= 0.0f) {
            return i;
        }
        if (least < 0.0f || pixels < least) {
            least = pixels;
            best = i;
        }
    }
    return best;
}

size_t ClearPlace::choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas,
                          const std::vector<tesk::Rect>& lesser) {
    size_t best = 0;
    float leastAreas = -1.0f;
    float leastLesser = -1.0f;
    for (size_t i = 0; i < places.size(); ++i) {
        const float pixels = covered(places[i], areas);
        const float lesserPixels = covered(places[i], lesser);
        if (pixels <= 0.0f && lesserPixels <= 0.0f) {
            return i;
        }
        if (leastAreas < 0.0f || pixels < leastAreas || (pixels == leastAreas && lesserPixels < leastLesser)) {
            leastAreas = pixels;
            leastLesser = lesserPixels;
            best = i;
        }
    }
    return best;
}

tesk::Rect ClearPlace::inside(const tesk::Rect& box, float width, float height) {
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    // A pixel inside each edge, so that rounding never leaves the box a hair past one.
    const float left = std::max(1.0f, std::min(box.left, width - w - 1.0f));
    const float top = std::max(1.0f, std::min(box.top, height - h - 1.0f));
    return {left, top, left + w, top + h};
}

}  // namespace vek
