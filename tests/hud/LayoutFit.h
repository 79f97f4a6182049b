#pragma once
// What a player sees of a laid-out screen, measured: the drawn extent of every text (its font's
// lines of the text it holds, not the label's box), the inked part of every picture, and the
// cards they stand on (the window that holds them). The checks: no text overlaps a picture or
// another text of its card or leaves the card, and no picture or round skin changes its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/SkinnedControl.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "gui/skin/SkinState.h"
#include "hud/HudFixture.h"
#include "hud/Popup.h"

namespace vek::test {

// The window sizes the options offer.
struct OfferedSize {
    int width;
    int height;
};
constexpr OfferedSize kOfferedSizes[] = {{1024, 768}, {1280, 1024}, {1280, 720}, {1920, 1080}, {1366, 768}};

inline std::string sizeText(const OfferedSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

struct SeenText {
    std::string name;
    tesk::Rect rect;
    const tesk::GUI::Control* owner = nullptr;
    // A pop-up's title strip: its glyph cells reach down into the pop-up by design, so what
    // stands under it is measured by ink (expectInkGapBelow), not by cells.
    bool strip = false;
};

// What a card shows besides its texts: a picture (its inked part), a button's body (which its
// own caption may lie on) or a panel (on which any text may lie).
struct SeenPicture {
    enum Kind { kPicture, kBody, kPanel };
    std::string name;
    std::string file;
    tesk::Rect ink;
    Kind kind = kPicture;
    const tesk::GUI::Control* owner = nullptr;
};

// A card: the window that holds its texts and pictures, in window pixels.
struct Card {
    std::string name;
    tesk::Rect rect;
    std::vector<SeenText> texts;
    std::vector<SeenPicture> pictures;
};

inline std::string nameOf(const tesk::GUI::Control* control) {
    return control != nullptr && control->get_name() != nullptr ? control->get_name() : "";
}

inline std::string rectText(const tesk::Rect& r) {
    return "(" + std::to_string(int(std::lround(r.left))) + ", " + std::to_string(int(std::lround(r.top))) +
           ", " + std::to_string(int(std::lround(r.right))) + ", " +
           std::to_string(int(std::lround(r.bottom))) + ")";
}

inline bool overlapping(const tesk::Rect& a, const tesk::Rect& b) {
    // Half a pixel for rounding.
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.5f &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 0.5f;
}

inline bool inside(const tesk::Rect& inner, const tesk::Rect& outer) {
    return inner.left >= outer.left - 0.5f && inner.right <= outer.right + 0.5f &&
           inner.top >= outer.top - 0.5f && inner.bottom <= outer.bottom + 0.5f;
}

// The glyph cells the font draws for a text laid out in a rectangle: every line's cell, the last
// one as tall as the font's glyph cell (the layout's line step may be taller or shorter).
inline bool textExtent(const tesk::GUI::Font* font, const tesk::Rect& box, const char16_t* text,
                       int alignment, int count, tesk::Rect& out) {
    if (font == nullptr || text == nullptr || *text == 0 || count == 0) {
        return false;
    }
    out = font->GetTextRect(box, text, alignment, count);
    if (out.right <= out.left) {
        return false;
    }
    out.bottom += font->get_lineHeight() - tesk::GUI::Glyphs::kLineStep * font->get_drawScale();
    return true;
}

inline bool labelText(tesk::GUI::Label& label, tesk::Rect& out) {
    const tesk::GUI::SkinState* state = label.get_current();
    return state != nullptr && textExtent(state->font, label.tesk::GUI::Control::GetAbsoluteRect(),
                                          label.get_text(), label.get_alignment(), label.get_count(), out);
}

// The title a pop-up draws in its header strip.
inline bool popupTitleText(const Popup& popup, tesk::Rect& out) {
    const tesk::GUI::Caption& caption = popup.getCaption();
    return popup.hasHeader() && textExtent(popup.getCaptionFont(), popup.getCaptionBox(), caption.get_text(),
                                            caption.get_alignment(), caption.get_count(), out);
}

inline bool captionText(tesk::GUI::Button& button, tesk::Rect& out) {
    const tesk::GUI::SkinState* state = button.get_current();
    const tesk::GUI::Caption& caption = button.get_captionBlock();
    return state != nullptr && textExtent(state->font, button.get_innerRect(), caption.get_text(),
                                          caption.get_alignment(), caption.get_count(), out);
}

// The part of a quad that a picture inks (its opaque pixels), or the whole quad when unknown.
inline tesk::Rect inkOf(const tesk::Rect& quad, const tesk::Texture* texture) {
    const auto* sized = dynamic_cast<const SizedTexture*>(texture);
    if (sized == nullptr) {
        return quad;
    }
    const tesk::Rect f = sized->ink();
    const float w = quad.right - quad.left, h = quad.bottom - quad.top;
    return tesk::Rect(quad.left + w * f.left, quad.top + h * f.top, quad.left + w * f.right,
                      quad.top + h * f.bottom);
}

inline std::string fileOf(const tesk::Texture* texture) {
    return texture != nullptr ? texture->getName() : "";
}

// The part of an image's quad its picture inks, through the part of the texture it shows (a
// picture cropped to fit shows less than its whole); a region's ink is not known: the whole quad.
inline tesk::Rect inkOf(tesk::GUI::Image& image) {
    const tesk::Rect quad = image.get_drawRect();
    const auto whole = image.get_textureCoords();
    const auto* sized = dynamic_cast<const SizedTexture*>(image.get_texture());
    if (sized == nullptr || whole[1].x != 0.0f || whole[1].y != 0.0f || whole[3].x != 1.0f ||
        whole[3].y != 1.0f) {
        return quad;
    }
    // Top-left and bottom-right corners of the shown window.
    const auto shown = image.get_drawCoords();
    const float u0 = shown[1].x, v0 = shown[1].y, u1 = shown[3].x, v1 = shown[3].y;
    const float w = quad.right - quad.left, h = quad.bottom - quad.top;
    auto across = [&](float u) { return quad.left + std::clamp((u - u0) / (u1 - u0), 0.0f, 1.0f) * w; };
    auto down = [&](float v) { return quad.top + std::clamp((v - v0) / (v1 - v0), 0.0f, 1.0f) * h; };
    const tesk::Rect f = sized->ink();
    return tesk::Rect(across(f.left), down(f.top), across(f.right), down(f.bottom));
}

inline void seeImage(tesk::GUI::Image& image, Card& card) {
    if (image.isVisible() && image.has_texture()) {
        card.pictures.push_back(
            {nameOf(&image), fileOf(image.get_texture()), inkOf(image), SeenPicture::kPicture, &image});
    }
}

inline void seeLabel(tesk::GUI::Label& label, Card& card) {
    tesk::Rect r;
    if (label.isVisible() && labelText(label, r)) {
        card.texts.push_back({nameOf(&label), r, &label});
    }
}

// Walks a container: each window a card of its own. Hidden windows count as shown when asked
// (a layout's pop-ups show in their turn); hidden controls inside a shown window do not.
inline void collectCards(tesk::GUI::Container& container, Card& card, std::vector<Card>& cards,
                         bool hiddenWindows);

inline void collectControl(tesk::GUI::Control* control, Card& card, std::vector<Card>& cards,
                           bool hiddenWindows) {
    const bool window = control->get_kind() == tesk::GUI::kKindWindow;
    if (!control->isVisible() && !(window && hiddenWindows)) {
        return;
    }
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(control)) {
        seeLabel(*label, card);
    } else if (auto* image = dynamic_cast<tesk::GUI::Image*>(control)) {
        seeImage(*image, card);
    } else if (auto* button = dynamic_cast<tesk::GUI::Button*>(control)) {
        tesk::Rect r;
        if (button->get_current() != nullptr) {
            card.pictures.push_back({nameOf(button), "", button->tesk::GUI::Control::GetAbsoluteRect(),
                                     SeenPicture::kBody, button});
        }
        if (button->get_glyph() != nullptr) {
            const tesk::Rect quad = button->get_glyphRect();
            card.pictures.push_back({nameOf(button), fileOf(button->get_glyph()),
                                     button->hasGlyphRegion() ? quad : inkOf(quad, button->get_glyph()),
                                     SeenPicture::kPicture, button});
        }
        if (captionText(*button, r)) {
            card.texts.push_back({nameOf(button), r, button});
        }
    } else if (control->get_kind() == tesk::GUI::kKindPanel) {
        auto* panel = static_cast<tesk::GUI::SkinnedControl*>(control);
        if (panel->get_current() != nullptr) {
            card.pictures.push_back({nameOf(panel), "", panel->tesk::GUI::Control::GetAbsoluteRect(),
                                     SeenPicture::kPanel, panel});
        }
    } else if (auto* list = dynamic_cast<tesk::GUI::List*>(control)) {
        // Rows the list shows whole, each a card; scrolled-out ones are clipped away.
        const tesk::Rect frame = list->GetAbsoluteRect();
        for (tesk::GUI::Control* item : list->GetContainer()->children()) {
            if (item->isVisible() && inside(item->GetAbsoluteRect(), frame)) {
                collectControl(item, card, cards, false);
            }
        }
        return;
    }
    if (window && control->GetContainer() != nullptr) {
        // The card is the rectangle the window lays its children out in.
        tesk::Rect children;
        static_cast<tesk::GUI::Window*>(control)->getRect(children);
        Card inner{nameOf(control), children, {}, {}};
        collectCards(*control->GetContainer(), inner, cards, hiddenWindows);
        if (auto* popup = dynamic_cast<Popup*>(control)) {
            // Its title strip is part of the card: a title line may stand in it.
            if (popup->hasHeader()) {
                popup->layout();
                const tesk::Rect strip = popup->getHeader()->GetAbsoluteRect();
                inner.rect = tesk::Rect(
                    std::min(inner.rect.left, strip.left), std::min(inner.rect.top, strip.top),
                    std::max(inner.rect.right, strip.right), std::max(inner.rect.bottom, strip.bottom));
            }
            tesk::Rect title;
            if (popupTitleText(*popup, title)) {
                inner.texts.push_back({"the title strip", title, popup, true});
            }
            collectCards(popup->getBody(), inner, cards, hiddenWindows);
            // A pop-up's close button sticks out of its corner by design.
            std::erase_if(inner.pictures,
                          [popup](const SeenPicture& seen) { return seen.owner == popup->getCloseButton(); });
        }
        cards.push_back(std::move(inner));
    }
}

inline void collectCards(tesk::GUI::Container& container, Card& card, std::vector<Card>& cards,
                         bool hiddenWindows) {
    for (tesk::GUI::Control* control : container.children()) {
        if (control != nullptr) {
            collectControl(control, card, cards, hiddenWindows);
        }
    }
}

inline std::vector<Card> cardsOf(tesk::GUI::Control& root, bool hiddenWindows) {
    std::vector<Card> cards;
    Card outer{"screen", tesk::Rect(-1e6f, -1e6f, 1e6f, 1e6f), {}, {}};
    collectControl(&root, outer, cards, hiddenWindows);
    cards.push_back(std::move(outer));
    return cards;
}

// No text overlaps another text, a picture or a button of its card, and nothing leaves the card.
// Any text may lie on a panel, a button's caption on its button, and a text that lies wholly on a
// picture in `backdrops` (a badge, a panel picture) on that picture.
inline void expectCardsFit(const std::vector<Card>& cards, const std::string& where,
                           const std::set<std::string>& backdrops = {}) {
    for (const Card& card : cards) {
        for (const SeenPicture& picture : card.pictures) {
            EXPECT_TRUE(inside(picture.ink, card.rect))
                << where << ": " << picture.name << " " << picture.file << " " << rectText(picture.ink)
                << " leaves its card " << card.name << " " << rectText(card.rect);
        }
        for (size_t i = 0; i < card.texts.size(); ++i) {
            const SeenText& text = card.texts[i];
            if (text.strip) {
                continue;
            }
            EXPECT_TRUE(inside(text.rect, card.rect))
                << where << ": \"" << text.name << "\" " << rectText(text.rect) << " leaves its card "
                << card.name << " " << rectText(card.rect);
            for (size_t j = i + 1; j < card.texts.size(); ++j) {
                EXPECT_FALSE(!card.texts[j].strip && overlapping(text.rect, card.texts[j].rect))
                    << where << ": \"" << text.name << "\" " << rectText(text.rect) << " overlaps \""
                    << card.texts[j].name << "\" " << rectText(card.texts[j].rect) << " in " << card.name;
            }
            for (const SeenPicture& picture : card.pictures) {
                if (picture.kind == SeenPicture::kPanel ||
                    (picture.kind == SeenPicture::kBody && picture.owner == text.owner) ||
                    (backdrops.count(picture.file) != 0 && inside(text.rect, picture.ink))) {
                    continue;
                }
                EXPECT_FALSE(overlapping(text.rect, picture.ink))
                    << where << ": \"" << text.name << "\" " << rectText(text.rect)
                    << " overlaps the picture " << picture.name << " (" << picture.file << ") "
                    << rectText(picture.ink) << " in " << card.name;
            }
        }
    }
}

// Pictures made to be stretched: the trip's path between the HUD's two places.
inline const std::set<std::string> kStretched = {"store/textures/ui/transport/path"};

// The aspect a rectangle is drawn at against the one it was made at, within 4 percent.
inline bool sameShape(float width, float height, float madeWidth, float madeHeight) {
    if (width <= 0.0f || height <= 0.0f || madeWidth <= 0.0f || madeHeight <= 0.0f) {
        return true;
    }
    return std::abs((width / height) / (madeWidth / madeHeight) - 1.0f) < 0.04f;
}

// A skin cut that is a picture (no borders: the whole cell stretches, as a portrait or a round
// button) or a disc (its corners take the whole cell) must keep the cell's proportions; a
// small swatch without borders is a flat fill and may stretch.
inline bool shapedCell(const tesk::GUI::SkinState& state, float& cellWidth, float& cellHeight) {
    if (state.texture == nullptr || state.texture->getWidth() <= 0) {
        return false;
    }
    cellWidth = std::abs(state.uv[3][0] - state.uv[0][0]) * float(state.texture->getWidth());
    cellHeight = std::abs(state.uv[12][1] - state.uv[0][1]) * float(state.texture->getHeight());
    const float across = float(state.borders[0] + state.borders[2]);
    const float down = float(state.borders[1] + state.borders[3]);
    const bool picture = across == 0.0f && down == 0.0f && cellWidth >= 24.0f && cellHeight >= 24.0f;
    const bool disc = across >= cellWidth - 1.0f && down >= cellHeight - 1.0f;
    return picture || disc;
}

// Every control below the root that is shown (hidden ones too when asked: a layout's controls show
// in their turn); a list shows only its shown rows, a pop-up also its body.
inline void visitShown(tesk::GUI::Control& root, bool hiddenToo, const std::function<void(tesk::GUI::Control&)>& visit) {
    if (!root.isVisible() && !hiddenToo) {
        return;
    }
    visit(root);
    if (auto* list = dynamic_cast<tesk::GUI::List*>(&root)) {
        for (tesk::GUI::Control* item : list->GetContainer()->children()) {
            visitShown(*item, false, visit);
        }
        return;
    }
    if (root.GetContainer() != nullptr) {
        for (tesk::GUI::Control* child : root.GetContainer()->children()) {
            if (child != nullptr) {
                visitShown(*child, hiddenToo, visit);
            }
        }
    }
    if (auto* popup = dynamic_cast<Popup*>(&root)) {
        for (tesk::GUI::Control* child : popup->getBody().children()) {
            visitShown(*child, hiddenToo, visit);
        }
    }
}

// Every picture below a control keeps the proportions of its file (those in `stretched` are
// made to be stretched), every glyph the square it is drawn in, and every shaped skin its cell's
// shape. Hidden controls count when asked (a layout's controls show in their turn).
inline void expectShapesKept(tesk::GUI::Control& root, const std::string& where, bool hiddenToo,
                             const std::set<std::string>& stretched = kStretched) {
    visitShown(root, hiddenToo, [&](tesk::GUI::Control& control) {
        const std::string name = nameOf(&control);
        if (auto* image = dynamic_cast<tesk::GUI::Image*>(&control)) {
            const tesk::Texture* t = image->get_texture();
            const auto uv = image->get_textureCoords();
            const float shownWidth = std::abs(uv[3].x - uv[0].x) * float(t != nullptr ? t->getWidth() : 0);
            const float shownHeight = std::abs(uv[0].y - uv[1].y) * float(t != nullptr ? t->getHeight() : 0);
            const tesk::Rect r = image->get_drawRect();
            if (t != nullptr && stretched.count(fileOf(t)) == 0 && !image->get_cropToFit()) {
                EXPECT_TRUE(sameShape(r.right - r.left, r.bottom - r.top, shownWidth, shownHeight))
                    << where << ": the picture " << name << " (" << fileOf(t) << ", " << shownWidth << " x "
                    << shownHeight << ") is drawn " << r.right - r.left << " x " << r.bottom - r.top;
            }
            // Cropped to keep its proportions, a picture with a clear margin may lose some of it, never
            // what it shows (a picture that fills its file, a landscape, is made to lose its sides).
            const auto* sized = dynamic_cast<const SizedTexture*>(t);
            const bool margin = sized != nullptr && (sized->ink().left > 0.0f || sized->ink().top > 0.0f ||
                                                     sized->ink().right < 1.0f || sized->ink().bottom < 1.0f);
            if (margin && image->get_cropToFit()) {
                const auto shown = image->get_drawCoords();
                const tesk::Rect f = sized->ink();
                constexpr float kTexel = 0.01f;
                EXPECT_TRUE(f.left >= shown[1].x - kTexel && f.right <= shown[3].x + kTexel &&
                            f.top >= shown[1].y - kTexel && f.bottom <= shown[3].y + kTexel)
                    << where << ": the picture " << name << " (" << fileOf(t) << ") loses what it shows to its crop";
            }
        }
        if (auto* button = dynamic_cast<tesk::GUI::Button*>(&control)) {
            // The glyph is drawn in a square: the picture, or the cell of an atlas, must be one.
            if (button->get_glyph() != nullptr) {
                const tesk::Rect shown = button->get_glyphRegion();
                EXPECT_TRUE(sameShape(1.0f, 1.0f, shown.right - shown.left, shown.bottom - shown.top))
                    << where << ": the glyph of " << name << " (" << fileOf(button->get_glyph()) << ", "
                    << shown.right - shown.left << " x " << shown.bottom - shown.top << ") is drawn in a square";
            }
        }
        auto* skinned = dynamic_cast<tesk::GUI::SkinnedControl*>(&control);
        float cellWidth = 0.0f, cellHeight = 0.0f;
        // A label draws only its text, never its skin's cut.
        if (skinned != nullptr && skinned->get_kind() != tesk::GUI::kKindLabel && skinned->get_current() != nullptr &&
            skinned->get_orientation() == 0 && shapedCell(*skinned->get_current(), cellWidth, cellHeight)) {
            const tesk::Rect r = control.tesk::GUI::Control::GetAbsoluteRect();
            EXPECT_TRUE(sameShape(r.right - r.left, r.bottom - r.top, cellWidth, cellHeight))
                << where << ": the shaped skin of " << name << " (" << cellWidth << " x " << cellHeight
                << ") is drawn " << r.right - r.left << " x " << r.bottom - r.top;
        }
    });
}

// Every window of every shipped layout as it loads at every window size the options offer, the
// per-size variants picked as the game picks them; a template is checked where the game puts it
// (a list's row, a board on the field). skinAt loads the game's skin at the device's window size
// (its fonts follow the window's shape).
inline void eachShippedLayout(
    const std::function<tesk::GUI::SkinContainer*()>& skinAt,
    const std::function<void(tesk::GUI::Control&, const std::string&, const OfferedSize&)>& check) {
    namespace fs = std::filesystem;
    std::set<std::string> layouts;
    for (const auto& entry : fs::directory_iterator("store/gui")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".ui" && file.find("_tmpl") == std::string::npos) {
            layouts.insert(file);
        }
    }
    ASSERT_FALSE(layouts.empty());
    for (const OfferedSize& size : kOfferedSizes) {
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        tesk::GUI::SkinContainer* skin = skinAt();
        ASSERT_NE(skin, nullptr);
        for (const std::string& file : layouts) {
            const std::string where = file + " at " + sizeText(size);
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu("store/gui/" + file, nullptr)) << where;
            for (const auto& [name, window] : gui.getMenus()) {
                ASSERT_NE(window, nullptr) << where;
                check(*window, where, size);
            }
        }
    }
}

// A card's title: its pop-up's title strip, the speaker's name that heads the dialogue's box, or
// a centred label across most of the card's top.
inline bool headsItsCard(const SeenText& text, const Card& card) {
    if (dynamic_cast<const Popup*>(text.owner) != nullptr || nameOf(text.owner) == "cutscene-actor-name") {
        return true;
    }
    auto* label = dynamic_cast<tesk::GUI::Label*>(const_cast<tesk::GUI::Control*>(text.owner));
    if (label == nullptr || label->get_alignment() != 1) {
        return false;
    }
    const tesk::Rect box = label->tesk::GUI::Control::GetAbsoluteRect();
    const float width = card.rect.right - card.rect.left, height = card.rect.bottom - card.rect.top;
    return box.top <= card.rect.top + 0.12f * height && box.right - box.left >= 0.5f * width;
}

// Every title stands on the middle of what it heads, within a few pixels: a pop-up's title on
// its title strip (the strip's logs frame it), any other on its card.
inline void expectTitlesCentred(const std::vector<Card>& cards, const std::string& where) {
    constexpr float kSlack = 4.0f;
    for (const Card& card : cards) {
        for (const SeenText& text : card.texts) {
            if (!headsItsCard(text, card)) {
                continue;
            }
            tesk::Rect box = card.rect;
            if (const auto* popup = dynamic_cast<const Popup*>(text.owner)) {
                box = popup->getHeader()->GetAbsoluteRect();
            }
            EXPECT_NEAR((text.rect.left + text.rect.right) / 2.0f, (box.left + box.right) / 2.0f, kSlack)
                << where << ": the title \"" << text.name << "\" " << rectText(text.rect)
                << " stands off the middle of " << card.name << " " << rectText(box);
        }
    }
}

// A caption keeps this share of its button's width clear on either side (one that runs into the
// rim reads as part of it) and stays inside the button's height (its glyph cells, taller than
// the ink, may take it all).
inline void expectCaptionKeepsMargin(tesk::GUI::Button& button, const std::string& where, float share = 0.1f) {
    tesk::Rect text;
    ASSERT_TRUE(captionText(button, text)) << where << ": " << nameOf(&button) << " shows no caption";
    const tesk::Rect r = button.tesk::GUI::Control::GetAbsoluteRect();
    const float dx = (r.right - r.left) * share;
    EXPECT_TRUE(inside(text, tesk::Rect(r.left + dx, r.top, r.right - dx, r.bottom)))
        << where << ": the caption of " << nameOf(&button) << " " << rectText(text)
        << " runs into the rim of its button " << rectText(r);
}

// What each glyph of a one-line text drawn in `cells` (its glyph cells, as textExtent finds them)
// inks: its box in window pixels, read from the font's atlas.
inline std::vector<tesk::Rect> inkedGlyphs(const tesk::GUI::Font* font, const tesk::Rect& cells,
                                           const char16_t* text) {
    std::vector<tesk::Rect> inked;
    const tesk::GUI::Glyphs* glyphs = font != nullptr ? font->get_glyphs() : nullptr;
    if (glyphs == nullptr || text == nullptr) {
        return inked;
    }
    const std::vector<uint8_t>& pixels = glyphs->getPixels();
    const int width = tesk::GUI::Glyphs::kAtlasWidth, height = glyphs->getAtlasHeight();
    const float k = font->get_drawScale();
    float pen = cells.left;
    for (const char16_t* c = text; *c != 0; ++c) {
        const tesk::GUI::Glyphs::Glyph* g = glyphs->GetGlyph(*c);
        if (g == nullptr) {
            continue;
        }
        const int top = int(std::lround(g->vTop * float(height)));
        const int x0 = int(std::lround(g->u0 * float(width))), x1 = int(std::lround(g->u1 * float(width)));
        int left = x1 - x0, right = -1, first = glyphs->getCellHeight(), last = -1;
        for (int row = 0; row < glyphs->getCellHeight() && top + row < height; ++row) {
            for (int x = x0; x < x1; ++x) {
                if (pixels[size_t(top + row) * size_t(width) + size_t(x)] != 0) {
                    left = std::min(left, x - x0);
                    right = std::max(right, x - x0);
                    first = std::min(first, row);
                    last = std::max(last, row);
                }
            }
        }
        if (last >= first) {
            inked.emplace_back(pen + float(left) * k, cells.top + float(first) * k, pen + float(right + 1) * k,
                               cells.top + float(last + 1) * k);
        }
        pen += g->advance * k;
    }
    return inked;
}

// What each glyph of a centred label inks, on as many lines as the label sets its text: its box in
// window pixels, read from the font's atlas at the place the label's layout gives the glyph.
inline std::vector<tesk::Rect> inkedLines(tesk::GUI::Label& label) {
    std::vector<tesk::Rect> inked;
    const tesk::GUI::SkinState* state = label.get_current();
    const tesk::GUI::Font* font = state != nullptr ? state->font : nullptr;
    const char16_t* text = label.get_text();
    if (font == nullptr || text == nullptr || label.get_alignment() != 1) {
        return inked;
    }
    const tesk::Rect box = label.GetRect();
    const std::u16string whole(text);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == u' ' || whole[i] == u'\n') {
            continue;
        }
        // The cell of the last glyph placed among the first i + 1.
        const tesk::Rect cell = font->GetCharRect(box, whole, int(i + 1));
        const std::u16string one(1, whole[i]);
        for (const tesk::Rect& ink : inkedGlyphs(font, cell, one.c_str())) {
            inked.push_back(ink);
        }
    }
    return inked;
}

// Two one-line texts, one above the other, keep a gap where a glyph of one stands over a glyph
// of the other of this share of the lower text's ink height.
inline void expectInkGapBelow(const tesk::Rect& upper, const tesk::GUI::Font* upperFont, const char16_t* upperText,
                              const tesk::Rect& lower, const tesk::GUI::Font* lowerFont, const char16_t* lowerText,
                              const std::string& what, float share = 0.2f) {
    const std::vector<tesk::Rect> above = inkedGlyphs(upperFont, upper, upperText);
    const std::vector<tesk::Rect> below = inkedGlyphs(lowerFont, lower, lowerText);
    ASSERT_FALSE(above.empty() || below.empty()) << what << ": no ink";
    float top = below.front().top, bottom = below.front().bottom;
    for (const tesk::Rect& glyph : below) {
        top = std::min(top, glyph.top);
        bottom = std::max(bottom, glyph.bottom);
    }
    for (const tesk::Rect& a : above) {
        for (const tesk::Rect& b : below) {
            if (std::min(a.right, b.right) > std::max(a.left, b.left)) {
                EXPECT_GE(b.top - a.bottom, share * (bottom - top))
                    << what << ": a glyph " << rectText(a) << " stands " << b.top - a.bottom
                    << " px above a glyph " << rectText(b);
            }
        }
    }
}

}  // namespace vek::test
