/*
 * Works out where a dialogue box and its speaker's portrait can stand so that they hide as little
 * as possible of given screen rectangles. Candidates are generated size by size, each a box
 * position paired with a portrait position, and kept in order of preference. Each candidate is
 * then turned into the pixel rectangles it would cover, and these are measured against what must
 * stay in sight and what should if possible. Order carries meaning throughout: the search stops by
 * size rank and settles ties by position in the list. No state is kept between calls, so a caller
 * passes its present place back in to keep the box from jumping.
 */
#include "story/DialoguePlaces.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "hud/ClearPlace.h"
#include "story/CutsceneMenu.h"

namespace vek {

namespace {

// Room kept between the box and the window's edges, in pixels.
constexpr float kEdge = 8.0f;
// The box's smaller sizes: the whole box at these shares of its own size, and narrower boxes at
// these shares of its own width.
constexpr float kShares[] = {0.85f, 0.7f, 0.6f};
constexpr float kNarrow[] = {0.8f, 0.65f, 0.5f};
// The heights between the bottom and the top the box may rest at and the places across the
// window between its edges and its own place, fractions of the window.
constexpr float kBetween[] = {0.37f, 0.25f, 0.45f, 0.52f, 0.3f, 0.2f, 0.57f, 0.41f, 0.33f, 0.48f, 0.15f, 0.62f};
// Each is where the middle of the box goes, not its left edge; places() takes off half the box's
// width and clamps the result.
constexpr float kAcross[] = {0.25f, 0.75f};

// These four give fractions of the window, not pixels. The margins shrink with the box, so one at
// 0.5 of its width also has half the side margin.
float boxWidth(const DialoguePlaces::Place& place) { return CutsceneMenu::kPanelWidth * place.size.width; }
float boxHeight(const DialoguePlaces::Place& place) { return CutsceneMenu::kPanelHeight * place.size.height; }
float marginX(const DialoguePlaces::Place& place) { return CutsceneMenu::restingBoxMarginX() * place.size.width; }
float marginY(const DialoguePlaces::Place& place) { return CutsceneMenu::restingBoxMarginY() * place.size.height; }

}  // namespace

// Takes one margin off each side, so the drawn box keeps the centre of its place: its bottom edge
// is top + height - margin, the relation places() solves backwards for its heights.
tesk::Rect DialoguePlaces::drawnBox(const Place& place, const Shape& shape) {
    const float left = place.left + marginX(place);
    const float top = place.top + marginY(place);
    return {left * shape.width, top * shape.height, (left + boxWidth(place) - 2.0f * marginX(place)) * shape.width,
            (top + boxHeight(place) - 2.0f * marginY(place)) * shape.height};
}

std::vector<tesk::Rect> DialoguePlaces::boxAt(const Place& place, const Shape& shape) {
    const tesk::Rect box = drawnBox(place, shape);
    std::vector<tesk::Rect> rects = {box};
    if (shape.logsAbove > 0.0f) {
        // The strip is never narrower than the box. With a box from 400 to 800, a shift of 10 and
        // a half span of 250, the middle is 610 and the strip runs from 360 to 860.
        const float middle = (box.left + box.right) / 2.0f + shape.logsShift;
        rects.emplace_back(std::min(box.left, middle - shape.logsHalfSpan), box.top - shape.logsAbove,
                           std::max(box.right, middle + shape.logsHalfSpan), box.top + shape.logsBelow);
    }
    if (shape.arrowWidth > 0.0f) {
        // Measured on the drawn box, without its margins. With the box from 400 to 800 and
        // nextRight 0.9, an arrow 40 wide with a reach of 10 takes 760 to 810.
        const float x = box.left + shape.nextRight * (box.right - box.left);
        const float y = box.top + shape.nextMiddle * (box.bottom - box.top);
        rects.emplace_back(x, y - shape.arrowHeight / 2.0f, x + shape.arrowWidth + shape.arrowReach,
                           y + shape.arrowHeight / 2.0f);
    }
    return rects;
}

tesk::Rect DialoguePlaces::speakerAt(const Place& place, const Shape& shape) {
    // The resting shift is taken off here, so places() adds it to each stand that has to line up
    // with an edge.
    const float left = place.portraitLeft - CutsceneMenu::restingPortraitShift();
    return {left * shape.width, place.portraitTop * shape.height, (left + shape.portraitWidth) * shape.width,
            (place.portraitTop + shape.portraitHeight) * shape.height};
}

// The pixel minimums become shares of the box's own size. On a 1280 by 720 window the box is 778
// by 196, so the least shares are about 0.514 and 0.842: 0.85 passes, 0.7 and 0.6 fail on height,
// and the narrow 0.5 fails on width. On a window so small that the box is already under a minimum,
// that share becomes 1 and the box is not shrunk that way.
std::vector<DialoguePlaces::Size> DialoguePlaces::sizes(float windowWidth, float windowHeight) {
    const float ownWidth = CutsceneMenu::kPanelWidth * std::max(1.0f, windowWidth);
    const float ownHeight = CutsceneMenu::kPanelHeight * std::max(1.0f, windowHeight);
    const float lowest = std::min(1.0f, kSmallestHeight / ownHeight);
    const float narrowest = std::min(1.0f, kSmallestWidth / ownWidth);
    std::vector<Size> found;
    const auto add = [&](float width, float height) {
        // Duplicates are dropped because a size's index is its rank, and two ranks must not stand
        // for the same size.
        if (width >= narrowest - 1e-4f && height >= lowest - 1e-4f && width <= 1.0f && height <= 1.0f &&
            std::none_of(found.begin(), found.end(),
                         [&](const Size& s) { return s.width == width && s.height == height; })) {
            found.push_back({width, height});
        }
    };
    // Passes on every window since both least shares are capped at 1, so the list is never empty
    // and the sort may start at its second element.
    add(1.0f, 1.0f);
    for (const float share : kShares) {
        add(share, share);
    }
    add(lowest, lowest);
    for (const float width : kNarrow) {
        add(width, 1.0f);
        add(width, lowest);
    }
    add(narrowest, 1.0f);
    add(narrowest, lowest);
    // Largest first; the box's own stays first.
    std::stable_sort(found.begin() + 1, found.end(), [](const Size& a, const Size& b) {
        // Compares area, so 0.8 by 1 (0.8) comes before 0.85 by 0.85 (0.7225).
        return a.width * a.height > b.width * b.height;
    });
    return found;
}

std::vector<DialoguePlaces::Place> DialoguePlaces::places(const Shape& shape, const std::vector<bool>& allowed,
                                                          const std::vector<tesk::Rect>& around) {
    const float w = std::max(1.0f, shape.width);
    const float h = std::max(1.0f, shape.height);
    const float shift = CutsceneMenu::restingPortraitShift();
    const float pw = shape.portraitWidth;
    const float ph = shape.portraitHeight;
    // The portrait's own place has its cut on the window's bottom edge.
    const float onBottom = shape.portraitRestTop;
    std::vector<Place> found;
    // Added whatever `allowed` says and without the overlap test below, so the result always has
    // at least one entry, which settle() relies on when it indexes the list.
    found.push_back({CutsceneMenu::kPanelLeft, CutsceneMenu::kPanelLowTop, {}, 0, 0.0f, onBottom});
    const std::vector<Size> all = sizes(w, h);
    for (size_t rank = 0; rank < all.size(); ++rank) {
        if (rank < allowed.size() && !allowed[rank]) {
            continue;
        }
        Place sized;
        sized.size = all[rank];
        sized.rank = rank;
        const float bw = boxWidth(sized);
        const float bh = boxHeight(sized);
        const float mx = marginX(sized);
        const float my = marginY(sized);
        const float logs = shape.logsAbove;
        // Its own place keeps its middle; the others put the drawn box on an edge of the window.
        std::vector<float> tops = {CutsceneMenu::kPanelLowTop + (CutsceneMenu::kPanelHeight - bh) / 2.0f,
                                   1.0f - kEdge / h - (bh - my), CutsceneMenu::kPanelHighTop, (kEdge + logs) / h - my};
        tops.insert(tops.end(), std::begin(kBetween), std::end(kBetween));
        for (const tesk::Rect& r : around) {
            // Solved for the drawn box: first the logs' upper edge lies one pixel under the
            // rectangle, then the box's bottom edge one pixel over it.
            tops.push_back((r.bottom + 1.0f + logs) / h - my);
            tops.push_back((r.top - 1.0f) / h - (bh - my));
        }
        // What the logs reach out past the drawn box's sides at this size.
        const float halfDrawn = (bw - 2.0f * mx) * w / 2.0f;
        // With a half span of 250, a shift of 10 and a drawn half width of 200, the logs stick out
        // 41 pixels on the left and 61 on the right, one spare pixel included. For a wide box the
        // sum turns negative and the plain edge room applies.
        const float outLeft = std::max(kEdge, shape.logsHalfSpan - shape.logsShift - halfDrawn + 1.0f);
        const float outRight = std::max(kEdge, shape.logsHalfSpan + shape.logsShift - halfDrawn + 1.0f);
        const float reach = shape.arrowWidth > 0.0f ? shape.arrowWidth + shape.arrowReach : 0.0f;
        // The logs and the arrow overlap on the right, so the larger of the two decides, not their
        // sum.
        const float rightmost = 1.0f - (std::max(outRight, reach) + kEdge) / w - (bw - mx);
        const float leftmost = outLeft / w - mx;
        std::vector<float> lefts = {CutsceneMenu::kPanelLeft + (CutsceneMenu::kPanelWidth - bw) / 2.0f, rightmost,
                                    leftmost};
        for (const float across : kAcross) {
            // At its own size the box is about 0.608 wide, so a middle at 0.25 would put its left
            // edge at -0.054; the clamp brings it back to the leftmost place.
            lefts.push_back(std::clamp(across - bw / 2.0f, leftmost, rightmost));
        }
        // Height is the outer loop, so among equals a preferred height outweighs a preferred side.
        // Without `around` a size yields up to 16 heights, 5 sides and 6 stands, 480 places; each
        // rectangle in `around` adds two heights.
        for (const float top : tops) {
            for (const float left : lefts) {
                sized.left = left;
                sized.top = top;
                const tesk::Rect drawn = drawnBox(sized, shape);
                const float drawnLeft = drawn.left / w;
                const float drawnRight = drawn.right / w;
                std::vector<std::pair<float, float>> stands = {{0.0f, onBottom}};
                // The bust's right edge touches the drawn box's left edge: with the box at 0.4 and
                // a portrait 0.2 wide it is drawn from 0.2 to 0.4.
                if (drawnLeft - pw + shift > 0.0f) {
                    stands.emplace_back(drawnLeft - pw + shift, onBottom);
                }
                stands.emplace_back(1.0f - pw + shift, onBottom);
                if (drawnRight + pw < 1.0f) {
                    stands.emplace_back(drawnRight + shift, onBottom);
                }
                // On the box its cut lies along the box's top edge, at the box's left or right end.
                if (drawn.top / h - ph >= 0.0f && drawnRight - drawnLeft >= pw) {
                    stands.emplace_back(drawnLeft + shift, drawn.top / h - ph);
                    stands.emplace_back(drawnRight - pw + shift, drawn.top / h - ph);
                }
                for (const auto& [portraitLeft, portraitTop] : stands) {
                    const Place place{left, top, sized.size, rank, portraitLeft, portraitTop};
                    // A speaker behind its own box is not seen speaking.
                    const tesk::Rect bust = speakerAt(place, shape);
                    // An overlap of up to one pixel is let through, so a bust that merely touches
                    // the box is not lost to rounding.
                    if (std::min(bust.right, drawn.right) - std::max(bust.left, drawn.left) > 1.0f &&
                        std::min(bust.bottom, drawn.bottom) - std::max(bust.top, drawn.top) > 1.0f) {
                        continue;
                    }
                    found.push_back(place);
                }
            }
        }
    }
    return found;
}

// Exact comparison works because the same shape runs through the same arithmetic and gives
// identical floats. The rank is left out, as it only follows from the size.
bool DialoguePlaces::samePlace(const Place& a, const Place& b) {
    return a.left == b.left && a.top == b.top && a.size.width == b.size.width && a.size.height == b.size.height &&
           a.portraitLeft == b.portraitLeft && a.portraitTop == b.portraitTop;
}

// Needs `places` sorted by rank, as places() leaves it, and not empty, or the returned 0 is no
// valid index.
size_t DialoguePlaces::choose(const std::vector<Place>& places, const Shape& shape, const std::vector<tesk::Rect>& must,
                              const std::vector<tesk::Rect>& lesser, size_t current) {
    const auto takes = [&](const Place& place) {
        std::vector<tesk::Rect> rects = boxAt(place, shape);
        rects.push_back(speakerAt(place, shape));
        return rects;
    };
    if (current < places.size()) {
        const std::vector<tesk::Rect> rects = takes(places[current]);
        if (ClearPlace::covered(rects, must) <= 0.0f && ClearPlace::covered(rects, lesser) <= 0.0f) {
            return current;
        }
    }
    // An index equal to the list's size means no clear place yet, as a negative leastMust means no
    // fallback yet.
    size_t clear = places.size();
    float clearLesser = 0.0f;
    size_t least = 0;
    float leastMust = -1.0f;
    float leastLesser = 0.0f;
    for (size_t i = 0; i < places.size(); ++i) {
        // A clear place of a larger size was found: the smaller sizes are not wanted.
        if (clear < places.size() && places[i].rank > places[clear].rank) {
            break;
        }
        const std::vector<tesk::Rect> rects = takes(places[i]);
        const float mustPixels = ClearPlace::covered(rects, must);
        const float lesserPixels = ClearPlace::covered(rects, lesser);
        if (mustPixels <= 0.0f) {
            // The strict comparison keeps the earliest of equals. The lesser rectangles are
            // weighed only within one size: a clear place of rank 0 that covers some of them still
            // wins over a rank 1 place that covers none.
            if (clear == places.size() || lesserPixels < clearLesser) {
                clear = i;
                clearLesser = lesserPixels;
            }
            continue;
        }
        if (leastMust < 0.0f || mustPixels < leastMust || (mustPixels == leastMust && lesserPixels < leastLesser)) {
            least = i;
            leastMust = mustPixels;
            leastLesser = lesserPixels;
        }
    }
    return clear < places.size() ? clear : least;
}

// Runs the cheaper search first and widens it only when its best place still covers some of
// `must`. A current place at one of the extra heights is normally missing from the first list, so
// it is kept only if that list has no place clear of `must`.
DialoguePlaces::Place DialoguePlaces::settle(const Shape& shape, const std::vector<bool>& allowed,
                                             const std::vector<tesk::Rect>& must, const std::vector<tesk::Rect>& lesser,
                                             const Place* current) {
    const auto find = [current](const std::vector<Place>& found) {
        if (current == nullptr) {
            // One past the end tells choose() that there is no current place; a failed search
            // below gives the same value.
            return found.size();
        }
        return static_cast<size_t>(std::find_if(found.begin(), found.end(),
                                                [current](const Place& p) { return samePlace(p, *current); }) -
                                   found.begin());
    };
    const std::vector<Place> found = places(shape, allowed);
    const Place& chosen = found[choose(found, shape, must, lesser, find(found))];
    std::vector<tesk::Rect> rects = boxAt(chosen, shape);
    rects.push_back(speakerAt(chosen, shape));
    if (ClearPlace::covered(rects, must) <= 0.0f) {
        return chosen;
    }
    const std::vector<Place> more = places(shape, allowed, must);
    // The current place is looked up again because the added heights move the indices. If nothing
    // is clear here either, the result is the place that covers the least of `must`.
    return more[choose(more, shape, must, lesser, find(more))];
}

}  // namespace vek
