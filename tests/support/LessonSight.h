#pragma once
// What a lesson's or a note's dialogue puts on the screen once it stands still, and the rule its
// speaker keeps, for the checks that every lesson leaves what it speaks of in sight: the drawn
// box with the logs over its top edge and the arrow at its next button, and the speaker, a bust
// cut flat at the chest that must stand on the window's bottom edge or on the box's top edge.
// Window pixels. Header-only helpers over the dialogue's own controls.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Rect.h"
#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Popup.h"
#include "story/CutsceneMenu.h"

namespace vek::test {

using SightThing = std::pair<std::string, tesk::Rect>;

struct DialogueSight {
    tesk::Rect box;                 // the drawn box alone
    std::vector<SightThing> parts;  // the box, its logs and the arrow at its next button
    bool hasSpeaker = false;
    tesk::Rect speaker;
};

inline bool sightOverlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline std::string sightText(const tesk::Rect& r) {
    return "(" + std::to_string(int(std::lround(r.left))) + ", " + std::to_string(int(std::lround(r.top))) + ", " +
           std::to_string(int(std::lround(r.right))) + ", " + std::to_string(int(std::lround(r.bottom))) + ")";
}

inline tesk::GUI::Control* sightFind(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (tesk::GUI::Control* found = sightFind(child->GetContainer(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The dialogue's parts while its box stands still on the screen; false while it is hidden,
// opening, closing or changing its speaker.
inline bool dialogueSight(CutsceneMenu& dialogue, DialogueSight& out) {
    tesk::GUI::Window* window = dialogue.menus().findMenu("cutscene");
    tesk::GUI::Control* panel = sightFind(window, "cutscene-windows");
    if (panel == nullptr || !panel->isVisible() || !dialogue.isDialogShown() || dialogue.isAnimating() ||
        dialogue.getState() != CutsceneMenu::kIdle) {
        return false;
    }
    out = DialogueSight{};
    out.box = panel->GetAbsoluteRect();
    out.parts.emplace_back("the box", out.box);
    if (auto* popup = dynamic_cast<Popup*>(panel); popup != nullptr && popup->hasHeader()) {
        for (tesk::GUI::Image* log : {popup->getLeftOrnament(), popup->getRightOrnament()}) {
            if (log != nullptr && log->GetAbsoluteRect().right > log->GetAbsoluteRect().left) {
                out.parts.emplace_back(log == popup->getLeftOrnament() ? "the box's left log" : "the box's right log",
                                       log->GetAbsoluteRect());
            }
        }
    }
    if (tesk::GUI::Control* arrow = sightFind(window, CutsceneMenu::kNextArrow); arrow != nullptr && arrow->isVisible()) {
        out.parts.emplace_back("the arrow at next", arrow->GetAbsoluteRect());
    }
    if (tesk::GUI::Control* icon = sightFind(window, "cutscene-icon"); icon != nullptr && icon->isVisible()) {
        out.hasSpeaker = true;
        out.speaker = icon->GetAbsoluteRect();
    }
    return true;
}

// Empty when the speaker's cut rests on the window's bottom edge or along the drawn box's top
// edge, clear of the box; else where it stands instead.
inline std::string speakerStandsNowhere(const DialogueSight& sight, float height) {
    if (!sight.hasSpeaker) {
        return "";
    }
    const tesk::Rect& bust = sight.speaker;
    const bool onWindow = std::fabs(bust.bottom - height) <= 1.0f;
    const bool onBox = std::fabs(bust.bottom - sight.box.top) <= 1.0f && bust.left >= sight.box.left - 1.0f &&
                       bust.right <= sight.box.right + 1.0f;
    // Behind its own box, the speaker is not seen speaking.
    if (std::min(bust.right, sight.box.right) - std::max(bust.left, sight.box.left) > 1.0f &&
        std::min(bust.bottom, sight.box.bottom) - std::max(bust.top, sight.box.top) > 1.0f) {
        return "the speaker " + sightText(bust) + " stands behind its box " + sightText(sight.box);
    }
    if (onWindow || onBox) {
        return "";
    }
    return "the speaker " + sightText(bust) + " stands on neither the window's bottom " +
           std::to_string(int(height)) + " nor the box " + sightText(sight.box);
}

// Every overlap of the dialogue's parts (the speaker with them) with the things named, one line
// each.
inline std::vector<std::string> sightCovers(const DialogueSight& sight, const std::vector<SightThing>& kept) {
    std::vector<SightThing> parts = sight.parts;
    if (sight.hasSpeaker) {
        parts.emplace_back("the speaker", sight.speaker);
    }
    std::vector<std::string> found;
    for (const auto& [part, r] : parts) {
        for (const auto& [name, thing] : kept) {
            if (sightOverlaps(r, thing)) {
                found.push_back(part + " " + sightText(r) + " over " + name + " " + sightText(thing));
            }
        }
    }
    return found;
}

// What a note over a book or one of the farm's screens must leave in sight, by its text: the
// screen's title, its push buttons and what the note asks the player to click or read (the
// trophies' first row, the animals' cards, the exchange's slots...). Empty for another text.
inline const std::vector<std::string>& noteKeeps(const std::string& key) {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kKeeps = {
        {"$description_25",
         {"animals-title", "animals_ok", "animals-windows-close", "animals-button-prev", "animals-button-next",
          "animals-button-item1", "animals-button-item2", "animals-button-item3", "animals-button-item4",
          "animals-button-item5", "animals-label-item1", "animals-label-item2", "animals-label-item3",
          "animals-label-item4", "animals-label-item5", "animals-label-head", "animals-label-text"}},
        {"$description_22",
         {"achieve_title", "achieve_ok", "achieve-windows-close", "achieve_item_0", "achieve_item_1", "achieve_item_2",
          "achieve_item_3", "achieve_item_4", "achieve_description_header", "achieve_description"}},
        {"$description_28",
         {"collections-list-title", "collections-list-close", "collection_slot_0_1", "collection_slot_0_2",
          "collection_slot_0_3", "collection_slot_0_4", "collection_slot_0_5"}},
        {"$description_24",
         {"text", "collections-exchange-ok", "collections-exchange-close", "collections-exchange-slot1",
          "collections-exchange-slot2", "collections-exchange-slot3", "collections-exchange-slot4",
          "collections-exchange-slot5"}},
        {"$description_23",
         {"popup-player-customization-title", "button-custom-1", "button-custom-2", "button-custom-3",
          "button-player-custom-ok", "popup-player-customization-close"}},
    };
    static const std::vector<std::string> kNone;
    for (const auto& [text, names] : kKeeps) {
        if (text == key) {
            return names;
        }
    }
    return kNone;
}

// Every fault of a note standing still over a screen: a part of it over what the note must leave
// in sight there, a speaker standing on nothing, a thing to keep that the screen does not show.
inline std::vector<std::string> noteOverScreenFaults(CutsceneMenu& note, tesk::GUI::Container* screen,
                                                     const std::string& key, float height) {
    std::vector<std::string> faults;
    DialogueSight sight;
    if (!dialogueSight(note, sight)) {
        faults.push_back("the note does not stand still on the screen");
        return faults;
    }
    std::vector<SightThing> kept;
    for (const std::string& name : noteKeeps(key)) {
        tesk::GUI::Control* thing = sightFind(screen, name.c_str());
        if (thing == nullptr || !thing->isVisible()) {
            faults.push_back(name + " is not on the screen");
            continue;
        }
        kept.emplace_back(name, thing->GetAbsoluteRect());
    }
    for (const std::string& cover : sightCovers(sight, kept)) {
        faults.push_back(cover);
    }
    if (const std::string nowhere = speakerStandsNowhere(sight, height); !nowhere.empty()) {
        faults.push_back(nowhere);
    }
    return faults;
}

}  // namespace vek::test
