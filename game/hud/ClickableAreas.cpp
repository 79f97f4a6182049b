/*
 * Walks the controls below a container and hands out their rectangles, sorted by how much they
 * matter to a player. collectBelow first flattens the tree into a list of rectangles with their
 * kinds. collect then goes through that list three times: to find the highest card and text, to
 * gather the top row of cards, and to send each rectangle to one output list. The passes depend on
 * that order, since the row needs rowMiddle and the captions need the whole row.
 */
#include "hud/ClickableAreas.h"

#include <cstring>
#include <string_view>

#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "hud/Hint.h"
#include "hud/Popup.h"

namespace vek {

namespace {

enum class Kind { kText, kTitle, kButton, kChoice, kEntry };

struct Found {
    tesk::Rect rect;
    Kind kind;
};

void collectBelow(tesk::GUI::Container* container, float backdrop, std::vector<Found>& out, int depth) {
    // The walk starts at depth 0, so containers down to depth 12 are read and deeper ones are
    // dropped without notice.
    if (container == nullptr || depth > 12) {
        return;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (child == nullptr || !child->isVisible()) {
            continue;
        }
        const tesk::Rect r = child->GetAbsoluteRect();
        const float area = (r.right - r.left) * (r.bottom - r.top);
        // Skipping here also leaves out whatever the hint contains, as the descent further down is
        // not reached.
        if (dynamic_cast<Hint*>(child) != nullptr) {
            continue;
        }
        const int32_t kind = child->get_kind();
        const bool choice = kind == tesk::GUI::kKindCheckButton || kind == tesk::GUI::kKindCheckBox;
        const auto* label = kind == tesk::GUI::kKindLabel ? dynamic_cast<const tesk::GUI::Label*>(child) : nullptr;
        const bool text = label != nullptr && label->get_text() != nullptr && label->get_text()[0] != u'\0';
        // A shop's rows and filled cells and the farm's boards; empty rows and cells are not.
        const char* name = child->get_name();
        // Only the exact name "item_0" marks an empty row or cell; "item_7" is an entry.
        const bool entry = name != nullptr && ((std::strncmp(name, "item_", 5) == 0 && std::strcmp(name, "item_0") != 0) ||
                                               std::strcmp(name, "transport_item") == 0 ||
                                               std::strncmp(name, "board_", 6) == 0);
        // The size limits apply to this control alone: a backdrop is not listed, but its children
        // are still walked below.
        if ((kind == tesk::GUI::kKindButton || choice || text || entry) && area > 0.0f && area < backdrop) {
            // The tests run from button to text, so a push button named like a shop row still
            // counts as a button; kEntry is what remains when none of them fits.
            Kind sort = Kind::kEntry;
            if (kind == tesk::GUI::kKindButton) {
                sort = Kind::kButton;
            } else if (choice) {
                sort = Kind::kChoice;
            } else if (text) {
                // The name must end in the word: "shop_title" is a title, "title_2" a plain text.
                sort = name != nullptr && std::string_view(name).ends_with("title") ? Kind::kTitle : Kind::kText;
            }
            out.push_back({r, sort});
        }
        // An entry stands for all it contains, so its inner labels and buttons are not listed a
        // second time.
        if (!entry) {
            collectBelow(child->GetContainer(), backdrop, out, depth + 1);
        }
        // A pop-up's body (the shop's money line) is drawn over its header, apart from its children.
        if (auto* popup = dynamic_cast<Popup*>(child); popup != nullptr && popup->hasBody()) {
            collectBelow(&popup->getBody(), backdrop, out, depth + 1);
        }
    }
}

// The texts whose tops lie this near the topmost text's are a screen's title line, in pixels.
constexpr float kTitleLine = 8.0f;
// A card's name written under it starts within this share of the card's height of its bottom.
constexpr float kCaptionReach = 0.25f;

}  // namespace

void ClickableAreas::collect(tesk::GUI::Container* container, float backdrop, std::vector<tesk::Rect>& out,
                             std::vector<tesk::Rect>* buttons, std::vector<tesk::Rect>* firsts) {
    std::vector<Found> found;
    collectBelow(container, backdrop, found, 0);
    // The topmost row of cards: those whose top lies above the highest card's middle.
    float rowTop = 0.0f;
    float rowMiddle = 0.0f;
    bool anyChoice = false;
    float textTop = 0.0f;
    bool anyText = false;
    for (const Found& f : found) {
        if (f.kind == Kind::kChoice && (!anyChoice || f.rect.top < rowTop)) {
            rowTop = f.rect.top;
            // For a highest card from 100 to 300 the middle is 200: a card starting at 180 belongs
            // to the row, one starting at 200 does not.
            rowMiddle = (f.rect.top + f.rect.bottom) / 2.0f;
            anyChoice = true;
        }
        if (f.kind == Kind::kText && (!anyText || f.rect.top < textTop)) {
            textTop = f.rect.top;
            anyText = true;
        }
    }
    std::vector<tesk::Rect> row;
    for (const Found& f : found) {
        if (f.kind == Kind::kChoice && f.rect.top < rowMiddle) {
            row.push_back(f.rect);
        }
    }
    const auto caption = [&row](const tesk::Rect& r) {
        for (const tesk::Rect& card : row) {
            // A card from 100 to 300 has a reach of 50, so a text starting between 250 and 350 is
            // its caption if the two also overlap sideways.
            const float reach = kCaptionReach * (card.bottom - card.top);
            if (r.top >= card.bottom - reach && r.top <= card.bottom + reach && r.left < card.right &&
                card.left < r.right) {
                return true;
            }
        }
        return false;
    };
    for (const Found& f : found) {
        // Labels already sorted as titles did not count towards textTop, so the topmost plain text
        // still makes a title line of its own.
        const bool first = f.kind == Kind::kTitle || (f.kind == Kind::kChoice && f.rect.top < rowMiddle) ||
                           (f.kind == Kind::kText && (f.rect.top <= textTop + kTitleLine || caption(f.rect)));
        // Without a buttons list a button falls through to out, as it is never a first. Each
        // rectangle ends in exactly one list.
        if (buttons != nullptr && f.kind == Kind::kButton) {
            buttons->push_back(f.rect);
        } else if (firsts != nullptr && first) {
            firsts->push_back(f.rect);
        } else {
            out.push_back(f.rect);
        }
    }
}

}  // namespace vek
