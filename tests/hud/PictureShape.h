#pragma once
// Pictures as a player sees them drawn, beyond their proportions (LayoutFit.h): a round skin cut
// keeps its roundness, a button's picture stays on the button it is drawn on, a pop-up's banner
// lies whole inside the window and every drawn control stands inside it. The skin's atlases and
// the pictures must be SizedTextures (HudTest loads them so): the checks read their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gui/Button.h"
#include "gui/Control.h"
#include "gui/Image.h"
#include "gui/SkinnedControl.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinElement.h"
#include "gui/skin/SkinState.h"
#include "hud/LayoutFit.h"
#include "hud/Popup.h"

namespace vek::test {

// Skin cuts made to stretch, as "skin name/element name", each with the reason.
using Stretching = std::map<std::string, std::string>;

// "Skin name/element name" of the skin control and element an element is, empty when none.
inline std::string skinPartOf(const tesk::GUI::SkinContainer* skin, const tesk::GUI::SkinElement* element) {
    if (skin != nullptr && element != nullptr) {
        for (const auto& control : skin->controls()) {
            for (const auto& [name, held] : control->elements()) {
                if (held.get() == element) {
                    return control->get_name() + "/" + name;
                }
            }
        }
    }
    return "";
}

// A skin cut in its atlas: the texel columns and rows of its nine-slice grid.
struct SkinCut {
    const SizedTexture* atlas = nullptr;
    float columns[4] = {};
    float rows[4] = {};
    float width() const { return columns[3] - columns[0]; }
    float height() const { return rows[3] - rows[0]; }
};

inline bool cutOf(const tesk::GUI::SkinState& state, SkinCut& out) {
    out.atlas = dynamic_cast<const SizedTexture*>(state.texture);
    if (out.atlas == nullptr || out.atlas->getWidth() <= 0 || out.atlas->getHeight() <= 0) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        out.columns[i] = state.uv[i][0] * float(out.atlas->getWidth());
        out.rows[i] = state.uv[4 * i][1] * float(out.atlas->getHeight());
    }
    return out.width() > 0.0f && out.height() > 0.0f;
}

// The texel a point of a drawn nine-slice shows along one axis: the corners keep their texels, the
// middle stretches (drawn: the grid's four lines on screen; cut: in the atlas).
inline float texelAlong(float at, const float (&drawn)[4], const float (&cut)[4]) {
    for (int i = 0; i < 3; ++i) {
        if (at <= drawn[i + 1] || i == 2) {
            const float span = drawn[i + 1] - drawn[i];
            const float t = span > 0.0f ? std::clamp((at - drawn[i]) / span, 0.0f, 1.0f) : 0.0f;
            return cut[i] + t * (cut[i + 1] - cut[i]);
        }
    }
    return cut[3];
}

// The radius of a cut's painted corners, across (along its top edge) and down (along its left
// edge), read from the atlas: how far in from the corner its inked edge begins.
inline void cornerRadii(const SkinCut& cut, float& across, float& down) {
    constexpr uint8_t kInked = 64;
    const int x0 = int(std::lround(cut.columns[0])), x1 = int(std::lround(cut.columns[3]));
    const int y0 = int(std::lround(cut.rows[0])), y1 = int(std::lround(cut.rows[3]));
    int left = x1, top = y1, right = x0, bottom = y0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (cut.atlas->alphaAt(x, y) >= kInked) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    across = down = 0.0f;
    if (right <= left) {
        return;
    }
    int inAcross = 0, inDown = 0;
    while (left + inAcross < right && cut.atlas->alphaAt(left + inAcross, top) < kInked) {
        ++inAcross;
    }
    while (top + inDown < bottom && cut.atlas->alphaAt(left, top + inDown) < kInked) {
        ++inDown;
    }
    // The first inked pixel of a pixel row through a quarter circle of radius r lies
    // r - sqrt(r - 1/4) in from the corner.
    auto radius = [](int inset) {
        const float s = 0.5f + std::sqrt(float(inset));
        return inset == 0 ? 0.0f : s * s + 0.25f;
    };
    across = radius(inAcross);
    down = radius(inDown);
}

// Along which sides a cut is nothing but its painted corners (a disc both ways, a pill's rounded
// ends one way).
constexpr float kCornersOnly = 0.85f;
inline void roundSides(const SkinCut& cut, bool& across, bool& down) {
    float radiusAcross = 0.0f, radiusDown = 0.0f;
    cornerRadii(cut, radiusAcross, radiusDown);
    across = 2.0f * radiusAcross >= kCornersOnly * cut.width();
    down = 2.0f * radiusDown >= kCornersOnly * cut.height();
}

// A skin cut whose painted corners take nearly all of it along a side (a disc, a pill's rounded
// ends) is nothing but its corners that way: drawn longer or shorter there, its border corners
// keep their pixels and the picture turns into a rounded square or a lens. Along such a side it
// must be drawn at its own size, unless it is made to stretch; a cut without borders stretches
// whole and keeps its proportions instead (expectShapesKept).
inline void expectCornersKeepTheirShape(tesk::GUI::Control& root, const tesk::GUI::SkinContainer* skin,
                                        const std::string& where, bool hiddenToo,
                                        const Stretching& stretching = {}) {
    visitShown(root, hiddenToo, [&](tesk::GUI::Control& control) {
        auto* skinned = dynamic_cast<tesk::GUI::SkinnedControl*>(&control);
        // A label draws only its text, never its skin's cut.
        if (skinned == nullptr || skinned->get_kind() == tesk::GUI::kKindLabel || skinned->get_current() == nullptr ||
            skinned->get_orientation() != 0) {
            return;
        }
        const tesk::GUI::SkinState& state = *skinned->get_current();
        SkinCut cut;
        const std::string skinPart = skinPartOf(skin, skinned->get_element());
        if (!cutOf(state, cut) || stretching.count(skinPart) != 0) {
            return;
        }
        bool roundAcross = false, roundDown = false;
        roundSides(cut, roundAcross, roundDown);
        roundAcross = roundAcross && state.borders[0] + state.borders[2] > 0;
        roundDown = roundDown && state.borders[1] + state.borders[3] > 0;
        const tesk::Rect r = control.tesk::GUI::Control::GetAbsoluteRect();
        const float width = r.right - r.left, height = r.bottom - r.top;
        const bool widthKept = !roundAcross || std::abs(width / cut.width() - 1.0f) < 0.04f;
        const bool heightKept = !roundDown || std::abs(height / cut.height() - 1.0f) < 0.04f;
        EXPECT_TRUE(widthKept && heightKept)
            << where << ": " << nameOf(&control) << " (skin " << skinPart << ", a " << cut.width() << " x "
            << cut.height() << " cut of round corners in borders "
            << state.borders[0] << ", " << state.borders[1] << ", " << state.borders[2] << ", " << state.borders[3]
            << ") is drawn " << width << " x " << height << ": its corners no longer make its shape";
    });
}

// Every round cut of a skin (a disc, a ring, a pill's ends) is a picture that scales whole: cut
// with borders, its corners keep their pixels while the layouts' controls grow and shrink with
// the window, and the disc turns into a rounded square. Cuts made to stretch aside.
inline void expectRoundCutsScaleWhole(const tesk::GUI::SkinContainer& skin, const std::string& where,
                                      const Stretching& stretching = {}) {
    for (const auto& control : skin.controls()) {
        for (const auto& [name, element] : control->elements()) {
            const std::string part = control->get_name() + "/" + name;
            for (int index = 0; index < 6 && stretching.count(part) == 0; ++index) {
                const tesk::GUI::SkinState* state = element->GetState(index);
                SkinCut cut;
                if (state == nullptr || !state->described) {
                    continue;
                }
                ASSERT_TRUE(cutOf(*state, cut)) << where << ": " << part << " state " << index << " has no measured atlas";
                bool across = false, down = false;
                roundSides(cut, across, down);
                const int32_t* b = state->borders;
                EXPECT_FALSE((across && b[0] + b[2] > 0) || (down && b[1] + b[3] > 0))
                    << where << ": " << part << " state " << index << ", a round " << cut.width() << " x "
                    << cut.height() << " cut, has borders " << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3];
            }
        }
    }
}

// A button's picture (its glyph) stands on the button's own drawing: every inked texel of it is
// drawn where the button's skin is inked (a face inside its ring, an animal on its disc).
inline void expectGlyphsOnTheirButtons(tesk::GUI::Control& root, const std::string& where, bool hiddenToo) {
    visitShown(root, hiddenToo, [&](tesk::GUI::Control& control) {
        auto* button = dynamic_cast<tesk::GUI::Button*>(&control);
        const auto* glyph = button != nullptr ? dynamic_cast<const SizedTexture*>(button->get_glyph()) : nullptr;
        SkinCut cut;
        if (glyph == nullptr || button->get_current() == nullptr || !cutOf(*button->get_current(), cut) ||
            button->get_positioning() == tesk::GUI::kWorld) {
            return;
        }
        const int32_t* border = button->get_current()->borders;
        const tesk::Rect body = button->tesk::GUI::Control::GetAbsoluteRect();
        const float columns[4] = {body.left, body.left + float(border[0]), body.right - float(border[2]), body.right};
        const float rows[4] = {body.top, body.top + float(border[1]), body.bottom - float(border[3]), body.bottom};
        const tesk::Rect quad = button->get_glyphRect();
        const tesk::Rect shown = button->get_glyphRegion();
        const float across = (quad.right - quad.left) / (shown.right - shown.left);
        const float down = (quad.bottom - quad.top) / (shown.bottom - shown.top);
        int inked = 0, off = 0;
        for (int y = int(shown.top); y < int(std::ceil(shown.bottom)); ++y) {
            for (int x = int(shown.left); x < int(std::ceil(shown.right)); ++x) {
                if (glyph->alphaAt(x, y) < 128) {
                    continue;
                }
                ++inked;
                const float sx = quad.left + (float(x) + 0.5f - shown.left) * across;
                const float sy = quad.top + (float(y) + 0.5f - shown.top) * down;
                const bool onBody = sx >= body.left && sx <= body.right && sy >= body.top && sy <= body.bottom &&
                                    cut.atlas->alphaAt(int(texelAlong(sx, columns, cut.columns)),
                                                       int(texelAlong(sy, rows, cut.rows))) >= 64;
                off += onBody ? 0 : 1;
            }
        }
        EXPECT_LE(off, inked / 100) << where << ": " << off * 100 / std::max(inked, 1) << "% of the picture of "
                                    << nameOf(button) << " (" << fileOf(glyph) << ") is drawn off its button "
                                    << rectText(body) << " (the picture at " << rectText(quad) << ")";
    });
}

// Whether a picture drawn in an image inks any pixel of a window rectangle (its opaque pixels, read
// from the picture; a picture whose pixels are not known inks its whole quad).
inline bool inksWithin(tesk::GUI::Image& image, const tesk::Rect& area) {
    const tesk::Rect quad = image.get_drawRect();
    if (!overlapping(quad, area) || quad.right <= quad.left || quad.bottom <= quad.top) {
        return false;
    }
    const auto* sized = dynamic_cast<const SizedTexture*>(image.get_texture());
    if (sized == nullptr) {
        return true;
    }
    const float w = quad.right - quad.left, h = quad.bottom - quad.top;
    for (float y = std::max(area.top, quad.top); y < std::min(area.bottom, quad.bottom); y += 1.0f) {
        for (float x = std::max(area.left, quad.left); x < std::min(area.right, quad.right); x += 1.0f) {
            const int u = int((x - quad.left) / w * float(sized->getWidth()));
            const int v = int((y - quad.top) / h * float(sized->getHeight()));
            if (sized->alphaAt(u, v) >= 64) {
                return true;
            }
        }
    }
    return false;
}

// A pop-up's banner (its header strip and the log across it) lies whole inside the window, clear
// of its edges by a hundredth of its height: a banner on the edge reads as cut by it. The logs
// keep their picture's shape and meet as one log where the body shows nothing over it, and the
// title's letters keep clear of the log's wood.
inline void expectBannersWhole(tesk::GUI::Control& root, float width, float height, const std::string& where,
                               bool hiddenToo) {
    const float clear = 0.01f * height;
    const tesk::Rect window(clear, clear, width - clear, height - clear);
    visitShown(root, hiddenToo, [&](tesk::GUI::Control& control) {
        auto* popup = dynamic_cast<Popup*>(&control);
        if (popup == nullptr || !popup->hasHeader()) {
            return;
        }
        popup->layout();
        const struct {
            const char* part;
            tesk::Rect rect;
        } parts[] = {{"banner", popup->getHeader()->GetAbsoluteRect()},
                     {"left log", popup->getLeftOrnament()->get_drawRect()},
                     {"right log", popup->getRightOrnament()->get_drawRect()}};
        for (const auto& [part, rect] : parts) {
            EXPECT_TRUE(inside(rect, window)) << where << ": the " << part << " of " << nameOf(popup) << " "
                                              << rectText(rect) << " leaves the window or touches its edge";
        }
        // One log across the banner, its two halves meeting, where the body shows nothing over it.
        const bool bodyShows = std::any_of(popup->getBody().children().begin(), popup->getBody().children().end(),
                                           [](tesk::GUI::Control* c) { return c != nullptr && c->isVisible(); });
        if (!bodyShows) {
            // The halves' wood meets (their pictures may overlap where they are clear).
            const tesk::Rect left = inkOf(*popup->getLeftOrnament());
            const tesk::Rect right = inkOf(*popup->getRightOrnament());
            EXPECT_GE(left.right, right.left - 0.5f) << where << ": the log of " << nameOf(popup) << "'s banner "
                                                     << rectText(left) << " " << rectText(right) << " is in two halves";
            EXPECT_LE(left.right - right.left, 0.02f * (left.right - left.left))
                << where << ": the halves of the log of " << nameOf(popup) << "'s banner overlap " << rectText(left)
                << " " << rectText(right);
        }
        const tesk::Rect strip = popup->getHeader()->GetAbsoluteRect();
        const float gap = 0.05f * (strip.bottom - strip.top);
        tesk::Rect title;
        std::vector<tesk::Rect> letters;
        if (popupTitleText(*popup, title)) {
            letters = inkedGlyphs(popup->getCaptionFont(), title, popup->getCaption().get_text());
        }
        for (tesk::GUI::Image* log : {popup->getLeftOrnament(), popup->getRightOrnament()}) {
            expectShapesKept(*log, where + ", a log of " + nameOf(popup) + "'s banner", true);
            for (const tesk::Rect& letter : letters) {
                const tesk::Rect around(letter.left - gap, letter.top - gap, letter.right + gap, letter.bottom + gap);
                EXPECT_FALSE(inksWithin(*log, around))
                    << where << ": a letter of the title of " << nameOf(popup) << " " << rectText(letter)
                    << " comes within " << gap << " pixels of the log of its banner " << rectText(inkOf(*log));
            }
        }
    });
}

// A control draws something of its own unless it is a window without a skin (only what it holds
// is seen).
inline bool drawsItself(tesk::GUI::Control& control) {
    if (control.get_kind() != tesk::GUI::kKindWindow) {
        return true;
    }
    auto* skinned = dynamic_cast<tesk::GUI::SkinnedControl*>(&control);
    return skinned != nullptr && skinned->get_element() != nullptr;
}

// Every control below the root that is shown and draws stands inside the window.
inline void expectInsideWindow(tesk::GUI::Control& root, float width, float height, const std::string& where) {
    const tesk::Rect window(0.0f, 0.0f, width, height);
    visitShown(root, false, [&](tesk::GUI::Control& control) {
        if (!drawsItself(control)) {
            return;
        }
        auto* image = dynamic_cast<tesk::GUI::Image*>(&control);
        if (image != nullptr && !image->has_texture()) {
            return;
        }
        const tesk::Rect r = image != nullptr ? image->get_drawRect() : control.GetAbsoluteRect();
        EXPECT_TRUE(inside(r, window)) << where << ": " << nameOf(&control) << " " << rectText(r)
                                       << " leaves the window";
    });
}

// Every check on what stands below a control, shown as the game shows it in a window of this
// size: pictures at their own shape, round skins at their own size, a button's picture on its
// button, banners whole and everything drawn inside the window.
inline void expectSeenWhole(tesk::GUI::Control& root, const tesk::GUI::SkinContainer* skin, const OfferedSize& size,
                            const std::string& where, const Stretching& stretching = {}) {
    expectShapesKept(root, where, false);
    expectCornersKeepTheirShape(root, skin, where, false, stretching);
    expectGlyphsOnTheirButtons(root, where, false);
    expectBannersWhole(root, float(size.width), float(size.height), where, false);
    expectInsideWindow(root, float(size.width), float(size.height), where);
}

}  // namespace vek::test
