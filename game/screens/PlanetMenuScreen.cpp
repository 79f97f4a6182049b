/*
 * Shows the hub's buttons according to the player's level progress and leads a new player through
 * them. onShow reads the profile, sets the buttons, stores the offered level in questLevels_ and
 * may arm the guide; update then advances the guide by at most one step per call. onControlEvent
 * shows names on hover and sends clicks to the screen manager, and it also sets the two visited
 * flags the guide waits for. Hint flags kept in the profile stop pulses, arrows and the guide from
 * repeating.
 */
#include "screens/PlanetMenuScreen.h"

#include <cstdlib>
#include <cstring>

#include "core/Rect.h"
#include "core/Utf.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"

namespace vek {

namespace {

using tesk::GUI::Control;

constexpr int32_t kSideLeftOfTarget = 3;
constexpr int32_t kSideRightOfTarget = 2;
constexpr int32_t kBubbleWidth = 330;
constexpr int32_t kBubbleHeight = 150;
constexpr int32_t kPlanetWindow = 2;
constexpr int32_t kMedalCaptionOnly = 1;
// Menu actions of the screen manager.
constexpr int32_t kActionPlayerFarm = 16;
constexpr int32_t kActionCloudsToMap = 30;
constexpr const char* kQuestPrefix = "quest_";

// A level the profile does not know, passed as null, is neither unlocked nor completed and
// therefore not open, so the lid checks below need no null tests.
bool unlocked(const LevelInfo* level) { return level != nullptr && level->isUnlocked(); }
bool completed(const LevelInfo* level) { return level != nullptr && level->isCompleted(); }
bool open(const LevelInfo* level) { return unlocked(level) && !completed(level); }

}  // namespace

PlanetMenuScreen::PlanetMenuScreen(IMainMenu& owner, ProfileManager& profile, tesk::GUI::MenuManager& gui)
    : tesk::GUI::MenuHandler(1), owner_(owner), profile_(profile), gui_(gui) {
    setMenuManager(&gui);
}

tesk::GUI::Window* PlanetMenuScreen::menu() const { return gui_.findMenu(kMenu); }

Control* PlanetMenuScreen::find(const char* name) const {
    tesk::GUI::Window* shown = menu();
    return shown != nullptr ? shown->findBelow(name) : nullptr;
}

// A control missing from the layout, or a menu that is not loaded, is passed over silently here
// and in pulse, so callers can name controls without checking first.
void PlanetMenuScreen::setVisible(const char* name, bool visible) {
    if (Control* control = find(name)) {
        control->set_visible(visible);
    }
}

void PlanetMenuScreen::pulse(const char* name) {
    if (Control* control = find(name)) {
        control->set_effect(kEffectPulse);
    }
}

bool PlanetMenuScreen::hintsOn() const { return !profile_.areHintsOff(); }

// Null means no skin applies, and onShow then leaves the button's present skin. The look matters
// just for Person::Player: 0 to 2 pick the male outfits, 3 to 5 the female ones, and any other
// value gives null.
const char* PlanetMenuScreen::questSkin(Person giver, int32_t look) {
    static constexpr const char* kOwnLooks[6] = {"button-npc-male-farmer",   "button-npc-male-hawaii",
                                                 "button-npc-male-cowboy",   "button-npc-female-farmer",
                                                 "button-npc-female-hawaii", "button-npc-female-cowboy"};
    switch (giver) {
        case Person::Helper:
            return "button-npc-tutorial";
        case Person::Player:
            return look >= 0 && look < 6 ? kOwnLooks[look] : nullptr;
        case Person::Grandpa:
        case Person::Grandma:
            return "button-npc-grandpama";
        case Person::Trader:
            return "button-npc-trader";
        case Person::Chef:
            return "button-npc-cook";
        case Person::Mayor:
            return "button-npc-mayor";
        case Person::Confectioner:
            return "button-npc-confect";
        case Person::Elder:
            return "button-npc-elder";
        case Person::Alien:
            return "button-npc-alien";
        case Person::Nobody:
            break;
    }
    return nullptr;
}

const char16_t* PlanetMenuScreen::helpText() const {
    if (completed(profile_.getLevelByLid(90))) {
        return u"$description_42";
    }
    static constexpr struct {
        int32_t lid;
        const char16_t* text;
    } kTexts[] = {{81, u"$description_41"}, {66, u"$description_40"}, {51, u"$description_39"},
                  {36, u"$description_38"}, {21, u"$description_37"}, {20, u"$description_36"},
                  {13, u"$description_35"}, {8, u"$description_34"}};
    // The first unlocked entry wins, so the table must stay sorted from the highest lid to the
    // lowest. With lids 8 and 13 unlocked and 20 upwards locked, the search passes 81 to 20 and
    // stops at 13 with "$description_35".
    for (const auto& entry : kTexts) {
        if (unlocked(profile_.getLevelByLid(entry.lid))) {
            return entry.text;
        }
    }
    return u"$description_33";
}

void PlanetMenuScreen::onShow() {
    tesk::GUI::Window* window = menu();
    // Made once, on the first show that finds the window, and kept hidden until a button is
    // hovered.
    if (hoverHint_ == nullptr && window != nullptr) {
        hoverHint_ = new Hint(window);
        window->addChild(hoverHint_);
        hoverHint_->show(false);
        hoverHint_->setKind(kHintLevel);
        hoverHint_->setMedalStyle(kMedalCaptionOnly);
    }
    const LevelInfo* lid2 = profile_.getLevelByLid(2);
    const LevelInfo* lid3 = profile_.getLevelByLid(3);
    const LevelInfo* lid8 = profile_.getLevelByLid(8);

    // The guide starts while lid 2 is unlocked but not finished. The test of guideRunning_ keeps a
    // repeated show from throwing a running guide back to step 0.
    if (open(lid2) && hintsOn() && !profile_.isHintShown(kFlagGuideDone) && !guideRunning_) {
        guideStep_ = 0;
        guideRunning_ = true;
    }
    // The collections open with the first level past lid 6, and with them the player's farm.
    const bool farmOpen = profile_.hasStage(ProfileManager::kStageLid7);
    setVisible("farm", farmOpen);
    // The flag is written together with the pulse, so the farm button pulses once per profile and
    // not on each visit.
    if (farmOpen && hintsOn() && !profile_.isHintShown(kFlagFarmPulse)) {
        pulse("farm");
        profile_.setHintShown(kFlagFarmPulse);
    }
    setVisible("map", completed(lid2));
    // Spent even while "map" is still hidden.
    if (hintsOn() && !profile_.isHintShown(kFlagMapPulse)) {
        pulse("map");
        profile_.setHintShown(kFlagMapPulse);
    }
    // The level map sets this flag when it first opens, so the arrow comes back until then.
    if (open(lid3) && hintsOn() && !profile_.isHintShown(kFlagMapArrow) && !hasNotification("arrow_show_map")) {
        if (Control* map = find("map")) {
            const tesk::Rect rect = map->GetAbsoluteRect();
            // The arrow is anchored at the button's right edge, 32 above its middle: a button from
            // 100 to 200 gives 150 - 32 = 118.
            addPointArrow(kPlanetWindow, "arrow_show_map", u"$description_31", kSideRightOfTarget, kBubbleWidth,
                          kBubbleHeight, rect.right, (rect.top + rect.bottom) / 2.0f - 32.0f);
        }
    }
    // This screen reads kFlagFarmArrow but does not set it, so the arrow can return on later shows
    // while lid 8 stays open and the flag is unset.
    if (open(lid8) && hintsOn() && !profile_.isHintShown(kFlagFarmArrow) && !hasNotification("arrow_show_farm")) {
        if (Control* farm = find("farm")) {
            addControlArrow(kPlanetWindow, "arrow_show_farm", u"$description_32", farm, kSideLeftOfTarget);
        }
    }
    setVisible("help-animals", unlocked(lid2));
    setVisible("help-achieve", unlocked(lid2));

    const std::vector<LevelInfo*> quests = profile_.getOpenLevels();
    if (quests.empty()) {
        setVisible("quest_1", false);
    } else {
        // One quest is offered at a time, the first of the open levels, and it uses slot 1 to
        // match the control's name "quest_1".
        const LevelInfo* quest = quests.front();
        if (Control* button = find("quest_1")) {
            button->set_visible(true);
            const Person giver = Faces::levelGiver(quest->index + 1, quest->giver);
            if (const char* skin = questSkin(giver, profile_.getCharacter())) {
                button->SetSkin(gui_.getSkin(), skin);
            }
            Faces(profile_).show(giver, dynamic_cast<tesk::GUI::Button*>(button));
        }
        // Hovering and clicking "quest_1" look the level up here, so this must change together
        // with the button's face and skin.
        questLevels_[1] = quest->index;
    }
    // The cast also covers a missing control, since a dynamic_cast of null gives null.
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(find("helt-text"))) {
        text->set_text(helpText());
    }
}

// Puts back the two help controls the guide may have hidden, and hides "farm" and "map" until the
// next onShow decides about them again. The guide's two book arrows are not touched here;
// hideHelpArrows removes those.
void PlanetMenuScreen::onHide() {
    remove("arrow_show_first");
    remove("arrow_show_map");
    remove("arrow_show_farm");
    setVisible("help-info", true);
    setVisible("helt-text", true);
    setVisible("farm", false);
    setVisible("map", false);
}

// Breaks the guide off without setting kFlagGuideDone, so the next onShow starts it again from
// step 0 as long as lid 2 is still open.
void PlanetMenuScreen::hideHelpArrows() {
    if (!guideRunning_) {
        return;
    }
    remove("arrow_show_animals");
    remove("arrow_show_achieve");
    guideStep_ = 0;
    guideRunning_ = false;
}

void PlanetMenuScreen::update(tesk::GUI::Container* /*menu*/) {
    UINotifications::update(true);
    if (guideRunning_) {
        runGuideStep();
    }
}

// Even steps change the screen, and steps 1 and 3 wait for a book to be clicked. Step 5 falls to
// the default case, which ends the guide on the update after the last arrow was added.
void PlanetMenuScreen::runGuideStep() {
    switch (guideStep_) {
        case 0:
            setVisible("help-animals", true);
            for (const char* name : {"help-achieve", "quest_1", "help-info", "helt-text"}) {
                setVisible(name, false);
            }
            pulse("help-animals");
            if (Control* book = find("help-animals")) {
                addControlArrow(kPlanetWindow, "arrow_show_animals", nullptr, book, kSideLeftOfTarget);
            }
            // Cleared at the start so that a book opened before the guide, or during a run that
            // was broken off, does not skip a waiting step.
            animalBookVisited_ = false;
            achievementsBookVisited_ = false;
            guideStep_ = 1;
            break;
        case 1:
            if (animalBookVisited_) {
                guideStep_ = 2;
            }
            break;
        case 2:
            remove("arrow_show_animals");
            setVisible("help-achieve", true);
            for (const char* name : {"quest_1", "help-info", "helt-text"}) {
                setVisible(name, false);
            }
            pulse("help-achieve");
            if (Control* book = find("help-achieve")) {
                addControlArrow(kPlanetWindow, "arrow_show_achieve", nullptr, book, kSideLeftOfTarget);
            }
            guideStep_ = 3;
            break;
        case 3:
            if (achievementsBookVisited_) {
                guideStep_ = 4;
            }
            break;
        case 4:
            remove("arrow_show_achieve");
            for (const char* name : {"quest_1", "help-info", "helt-text"}) {
                setVisible(name, true);
            }
            if (Control* quest = find("quest_1")) {
                // No later step removes this arrow; it stays until onHide takes it down.
                addControlArrow(kPlanetWindow, "arrow_show_first", u"$description_30", quest, kSideRightOfTarget);
            }
            guideStep_ = 5;
            break;
        default:
            // Reached after both books were visited, so a guide left halfway is not recorded as
            // done.
            profile_.setHintShown(kFlagGuideDone);
            guideRunning_ = false;
            break;
    }
}

// The hub's buttons stand in columns at the window's sides: a name shown below and right of the
// pointer would lie over the button under the hovered one (the trophies under the animal book) and
// over the hovered button's own caption. Beside its button, level with it, on the side of the
// window's middle, it lies where no button is.
void PlanetMenuScreen::placeHintBeside(Control& button) {
    tesk::GUI::Window* window = menu();
    if (window == nullptr) {
        return;
    }
    // The hint must exist and already be placed, because the shift is worked out from where it
    // stands now.
    const tesk::Rect b = button.GetAbsoluteRect();
    const tesk::Rect area = window->GetAbsoluteRect();
    const tesk::Rect shown = hoverHint_->getContentRect();
    const float gap = 0.01f * (area.right - area.left);
    // Compares the doubled centres of button and window. In a window from 0 to 1280, a button from
    // 20 to 100 gives 120 against 1280 and so counts as left; the hint's left edge then goes to
    // 100 + 12.8 = 112.8.
    const bool rightSide = b.left + b.right > area.left + area.right;
    const float dx = rightSide ? b.left - gap - shown.right : b.right + gap - shown.left;
    // Half the difference of the two sums brings the middles level: a button from 200 to 260 and a
    // hint from 300 to 340 give (460 - 640) / 2 = -90, which puts the hint at 210 to 250.
    const float dy = (b.top + b.bottom - shown.top - shown.bottom) / 2.0f;
    hoverHint_->set_x(hoverHint_->get_x() + dx);
    hoverHint_->set_y(hoverHint_->get_y() + dy);
}

void PlanetMenuScreen::onControlEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t /*c*/) {
    if (control == nullptr) {
        return;
    }
    const std::string name = control->get_name() != nullptr ? control->get_name() : "";
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    const bool quest = name.rfind(kQuestPrefix, 0) == 0;
    const bool hovered = quest || name == "map" || name == "farm" || name == "help-animals" || name == "help-achieve";
    // Events other than clicks on these buttons end in this block, including kinds it does not
    // handle; clicks go on to the chain below.
    if (hovered && hoverHint_ != nullptr && event != tesk::GUI::kEventClick) {
        if (event == tesk::GUI::kEventEnter) {
            tesk::WString text;
            if (quest) {
                // "quest_1" gives slot 1. The range check protects the array from a larger number
                // in a name, and a slot without a known level leaves the text empty.
                const int slot = std::atoi(name.c_str() + std::strlen(kQuestPrefix));
                const int index = slot >= 0 && slot < kQuestSlots ? questLevels_[slot] : -1;
                const LevelInfo* level = index >= 0 ? profile_.getLevelByIndex(index) : nullptr;
                text = level != nullptr ? tesk::utf8ToWideString(level->localizedName) : tesk::WString();
            } else if (name == "map") {
                text = u"$map_button";
            } else if (name == "farm") {
                text = u"$farm_button";
            } else if (name == "help-animals") {
                text = u"$player_farm_hints_yard";
            } else {
                text = u"$player_farm_hints_achievements";
            }
            // Shown at the pointer first, so that placeHintBeside measures the rectangle of the
            // new text, and then moved next to the button.
            hoverHint_->showAt(static_cast<float>(a), static_cast<float>(b), text.c_str());
            placeHintBeside(*control);
        } else if (event == tesk::GUI::kEventLeave) {
            hoverHint_->show(false);
        } else if (event == tesk::GUI::kEventMove && hoverHint_->isVisible()) {
            // Placing at the pointer and then beside the button again makes the hint stay by the
            // button instead of following the pointer.
            hoverHint_->placeAt(static_cast<float>(a), static_cast<float>(b));
            placeHintBeside(*control);
        }
        return;
    }
    if (event != tesk::GUI::kEventClick) {
        return;
    }
    if (name == "menu") {
        owner_.postCommand(kCommandMainMenu);
        // Clears this screen's arrows along with the command; hideHelpArrows is needed as well,
        // because onHide leaves the guide running.
        onHide();
        hideHelpArrows();
    } else if (name == "farm") {
        owner_.menuAction(kActionPlayerFarm, 0);
        remove("arrow_show_farm");
    } else if (name == "help-animals") {
        owner_.postCommand(kCommandAnimalBook);
        // Lets a guide waiting in step 1 go on at its next update; the achievements click below
        // does the same for step 3.
        animalBookVisited_ = true;
    } else if (name == "help-achieve") {
        owner_.postCommand(kCommandAchievementsBook);
        achievementsBookVisited_ = true;
    } else if (name == "map") {
        owner_.menuAction(kActionCloudsToMap, 0);
        remove("arrow_show_map");
    } else if (quest) {
        setVisible("debug_list", false);
        const int slot = std::atoi(name.c_str() + std::strlen(kQuestPrefix));
        const int index = slot >= 0 && slot < kQuestSlots ? questLevels_[slot] : -1;
        const char* levelName = index >= 0 ? profile_.getNameByIndex(index) : nullptr;
        // An empty slot or an unknown index ends the click here, before the profile's current
        // level is changed.
        if (levelName == nullptr) {
            return;
        }
        // Set before the action is sent, so the chosen level is already current when the action is
        // handled.
        profile_.setCurrentLevel(levelName);
        owner_.menuAction(profile_.getLocationByIndex(index), 0);
    }
}

}  // namespace vek
