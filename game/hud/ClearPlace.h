#pragma once
// Where a lesson's box, an arrow's bubble or a board's card goes so that it hides nothing a
// player needs: of the places it may take, given in order of preference, the first that covers
// none of the areas to keep clear, else the one that covers the least of them. Window pixels.
// Plain functions on values.
#include <cstddef>
#include <vector>

#include "core/Rect.h"

namespace vek {

class ClearPlace {
public:
    // The pixels of `box` that lie over any of `areas` (an area covered twice counts twice).
    static float covered(const std::vector<tesk::Rect>& box, const std::vector<tesk::Rect>& areas);
    // The index of the chosen place; each place is the set of rectangles the thing takes there.
    // 0 for no place at all.
    static size_t choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas);
    // As above with two ranks of areas: the first place that covers none of either, else the one
    // that covers the least of `areas` and, among those, the least of `lesser`.
    static size_t choose(const std::vector<std::vector<tesk::Rect>>& places, const std::vector<tesk::Rect>& areas,
                         const std::vector<tesk::Rect>& lesser);
    // As above with any number of ranks, the first the weightiest.
    static size_t chooseRanked(const std::vector<std::vector<tesk::Rect>>& places,
                               const std::vector<std::vector<tesk::Rect>>& ranks);
    static bool overlaps(const tesk::Rect& a, const tesk::Rect& b);
    // `box` moved, whole, inside a window of that size (a box larger than the window keeps its
    // top left corner in the window).
    static tesk::Rect inside(const tesk::Rect& box, float width, float height);
};

}  // namespace vek
