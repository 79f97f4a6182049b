/*
 * Scores places by the pixels they cover and picks one of them. Both forms of choose wrap their
 * area lists into ranks and pass them to chooseRanked, which calls covered once for each rank of a
 * place; covered sums the intersections that overlaps lets through. inside stands apart and only
 * shifts a rectangle. No state is kept between calls.
 */
#include "hud/ClearPlace.h"

#include <algorithm>
#include <utility>

namespace vek {

bool ClearPlace::overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    // Strict comparisons: rectangles that only share an edge, one ending at 10 and the other
    // starting at 10, do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

float ClearPlace::covered(const std::vector<tesk::Rect>& box, const std::vector<tesk::Rect>& areas) {
    float pixels = 0.0f;
    for (const tesk::Rect& part : box) {
        for (const tesk::Rect& area : areas) {
            if (overlaps(part, area)) {
                // Both factors are positive because overlaps held: spans 0 to 10 and 6 to 20 share
                // 10 - 6 = 4.
                pixels += (std::min(part.right, area.right) - std::max(part.left, area.left)) *
                          (std::min(part.bottom, area.bottom) - std::max(part.top, area.top));
            }
        }
    }
    return pixels;
}

size_t ClearPlace::choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas) {
    return chooseRanked(places, {areas});
}

size_t ClearPlace::choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas,
                          const std::vector<tesk::Rect>& lesser) {
    return chooseRanked(places, {areas, lesser});
}

size_t ClearPlace::chooseRanked(const std::vector<std::vector<tesk::Rect>>& places,
                                const std::vector<std::vector<tesk::Rect>>& ranks) {
    size_t best = 0;
    std::vector<float> least;
    for (size_t i = 0; i < places.size(); ++i) {
        std::vector<float> pixels;
        bool clear = true;
        for (const std::vector<tesk::Rect>& rank : ranks) {
            pixels.push_back(covered(places[i], rank));
            clear = clear && pixels.back() <= 0.0f;
        }
        if (clear) {
            return i;
        }
        // Vectors compare element by element, so an earlier rank outweighs the later ones: {5, 90}
        // beats {6, 0}. On a tie the earlier place stays.
        if (least.empty() || pixels < least) {
            least = std::move(pixels);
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
    // The max comes last so that it wins for a box too tall: 800 in a window of 720 gives at most
    // -81, which is raised to 1.
    const float top = std::max(1.0f, std::min(box.top, height - h - 1.0f));
    return {left, top, left + w, top + h};
}

}  // namespace vek
