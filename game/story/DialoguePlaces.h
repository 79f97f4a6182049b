#pragma once
// Where a lesson's or a note's dialogue stands so that it hides nothing it must leave in sight:
// the box at its own size or, where no place of that size is clear, smaller or narrower; at its
// own place, at the window's bottom, top and side edges and at heights between; its speaker, a
// bust cut flat at the chest, always standing on something (the window's bottom edge at the
// left, at the right or beside the box, or the box's top edge) and never behind its own box.
// Places are fractions of the window; what a place covers is in window pixels:
// the drawn box with the logs over its top edge and the arrow reaching past its right edge, and
// the speaker. Plain functions on values.
#include <cstddef>
#include <vector>

#include "core/Rect.h"

namespace vek {

class DialoguePlaces {
public:
    // A share of the box's own width and height.
    struct Size {
        float width = 1.0f;
        float height = 1.0f;
    };
    struct Place {
        float left = 0.0f;  // the box's place at its size, before its resting margins
        float top = 0.0f;
        Size size;
        size_t rank = 0;  // of its size among sizes(): 0 the box's own
        float portraitLeft = 0.0f;
        float portraitTop = 0.0f;
    };
    // The window and the dialogue as they stand.
    struct Shape {
        float width = 1.0f;  // the window, pixels
        float height = 1.0f;
        float portraitWidth = 0.0f;  // fractions of the window
        float portraitHeight = 0.0f;
        float portraitRestTop = 0.0f;  // the portrait's own top edge, from the window's layout
        // The header's logs, pixels: how far they stand over the box's top edge and reach down
        // past it; they span a strip of the window's width whatever the box's, its middle
        // `logsShift` right of the box's middle.
        float logsAbove = 0.0f;
        float logsBelow = 0.0f;
        float logsHalfSpan = 0.0f;
        float logsShift = 0.0f;
        // The arrow at the next button, 0 wide while the button is hidden: it stands right of the
        // button's right edge (a share of the box's width) level with the button's middle (a
        // share of its height), and bobs out by its reach, pixels.
        float arrowWidth = 0.0f;
        float arrowHeight = 0.0f;
        float arrowReach = 0.0f;
        float nextRight = 1.0f;
        float nextMiddle = 0.5f;
    };
    // The least box a place may take, pixels: below it its name and its next button no longer
    // hold their letters.
    static constexpr float kSmallestHeight = 165.0f;
    static constexpr float kSmallestWidth = 400.0f;

    // The sizes a box may take on a window of that size, its own first, then smaller ones and
    // narrower ones, largest first, none below the smallest.
    static std::vector<Size> sizes(float windowWidth, float windowHeight);
    // Every place in order of preference: the box's own place with the speaker at its own, then
    // for each size whose flag in `allowed` is set (by rank; missing flags allow), each place of
    // the box with each stand of its speaker: the box at the bottom, at the top, then at heights
    // between.
    // With `around`, also the heights that put the box with its logs just below or just above
    // each of those rectangles.
    static std::vector<Place> places(const Shape& shape, const std::vector<bool>& allowed,
                                     const std::vector<tesk::Rect>& around = {});
    // What a place covers: the drawn box, its logs and the arrow at its next button over the
    // whole of its bob.
    static std::vector<tesk::Rect> boxAt(const Place& place, const Shape& shape);
    static tesk::Rect speakerAt(const Place& place, const Shape& shape);
    // The drawn box of a place's box (its resting margins about the middle of its place).
    static tesk::Rect drawnBox(const Place& place, const Shape& shape);
    // The place to take: of the first size that has one, the place that covers none of `must` and
    // the least of `lesser` (the first in order among equals); where no size has one, the place
    // that covers the least of `must`. `current` (an index into `places`, or more for none) is
    // kept while it covers none of either, so that a box that stands clear stays.
    static size_t choose(const std::vector<Place>& places, const Shape& shape, const std::vector<tesk::Rect>& must,
                         const std::vector<tesk::Rect>& lesser, size_t current);
    static bool samePlace(const Place& a, const Place& b);
    // The place to take among places(shape, allowed) by choose(), `current` (null for none) kept
    // while it stands clear; where none of them covers none of `must`, among the places that also
    // fit just below or above each of `must`.
    static Place settle(const Shape& shape, const std::vector<bool>& allowed, const std::vector<tesk::Rect>& must,
                        const std::vector<tesk::Rect>& lesser, const Place* current);
};

}  // namespace vek
