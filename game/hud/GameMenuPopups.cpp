// The in-level menu's goals, results and achievements pop-ups.
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "core/TimeFormat.h"
#include "core/Timer.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Faces.h"
#include "hud/GameMenu.h"
#include "hud/IconTables.h"
#include "hud/KeepSquare.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"

namespace vek {

namespace {

using tesk::GUI::Control;


// The giver's word in the text keys of the boards.
const char* giverWord(Person giver) {
    // The returned words become part of text keys, so changing one breaks the lookup of its texts.
    // Grandpa and Grandma share a word.
    switch (giver) {
        case Person::Helper:
            return "kolesik";
        case Person::Player:
            return "player";
        case Person::Grandpa:
        case Person::Grandma:
            return "gma_gpa";
        case Person::Trader:
            return "trader";
        case Person::Chef:
            return "chef";
        case Person::Mayor:
            return "mayor";
        case Person::Confectioner:
            return "conditer";
        case Person::Elder:
            return "wiseman";
        case Person::Alien:
            return "alien";
        case Person::Nobody:
            // Leads to the null below, which fillGiver() takes as having no giver to show.
            break;
    }
    return nullptr;
}

// Turns each byte into one character, which suits plain ASCII keys but decodes no UTF-8. The
// unsigned cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
tesk::WString widen(const std::string& text) {
    tesk::WString out;
    for (char c : text) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

tesk::WString formatDuration(uint32_t ms, const char* format) {
    tesk::TimeRecord record;
    tesk::decomposeMilliseconds(ms, record);
    tesk::WString text;
    tesk::formatTime(record, text, format);
    return text;
}

}  // namespace

// On false neither the label nor the picture has been touched, so they keep what they showed
// before.
bool GameMenu::fillGiver(const char* iconName, const char* textName, bool results) {
    if (profile_ == nullptr) {
        return false;
    }
    const LevelInfo* level = profile_->getCurrentLevel();
    // Without level data the giver is passed as -1, leaving Faces to choose from the level number.
    const Person giver =
        Faces::levelGiver(profile_->getCurrentLevelNumber(), level != nullptr ? level->giver : -1);
    const char* word = giverWord(giver);
    if (word == nullptr) {
        return false;
    }
    // For the mayor with a gold medal the results key is "$results_text_mayor_gold"; the goals key
    // stops at "$goals_text_mayor".
    std::string key = std::string(results ? "$results_text_" : "$goals_text_") + word;
    if (results) {
        const int32_t medal = profile_->getLastMedal();
        // Medal 2 is gold and 1 is silver; every other value takes the text for no medal.
        key += medal == 2 ? "_gold" : medal == 1 ? "_silver" : "_nomedal";
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(hud(textName))) {
        text->set_text(widen(key).c_str());
    }
    Faces(*profile_).show(giver, dynamic_cast<tesk::GUI::Image*>(hud(iconName)));
    return true;
}

void GameMenu::showGoals(int32_t mode) {
    // Asking for the current mode again does nothing, so the list is not rebuilt and the status
    // not set twice. Mode 1 opens the goals at the start, 2 during a pause, 0 closes them.
    if (mode == goalsMode_) {
        return;
    }
    goalsMode_ = mode;
    Control* popup = hud("popup-goals");
    if (popup == nullptr) {
        tesk::Log::error("GameMenu::showGoals() No pop-up 'popup-goals'\n");
        return;
    }
    // Hidden while its parts are changed; the last line shows it again for modes 1 and 2.
    popup->set_visible(false);
    if (mode == 1) {
        setStatus(GAME_STATUS_GOALS_SCREEN);
        if (auto* list = dynamic_cast<tesk::GUI::List*>(hud("goals-list-goals"))) {
            // Emptied first, or opening the goals again would add the same rows a second time.
            list->Clear();
            list->SetProperty("tablealign", "center");
            list->set_cellSize(0.163f, 0.8137f);
            list->set_layout(tesk::GUI::List::kGrid);
            if (profile_ != nullptr) {
                for (const Goal& goal : profile_->getGoals()) {
                    addGoalRow(list, goal.uid, goal.target);
                }
            }
        }
        show(kGameplay, "goals-button-continue", false);
        show(kGameplay, "goals-button-ok", true);
        if (auto* time = dynamic_cast<tesk::GUI::Label*>(hud("goals-time")); time != nullptr && scene_ != nullptr) {
            // A negative time is raised to 0 before the cast, which would otherwise turn it into a
            // huge unsigned number.
            time->set_text(formatDuration(static_cast<uint32_t>(std::max(0, scene_->getGoldTime())), "%M:%S").c_str());
        }
        fillGiver("goals-giver-icon", "goals-giver-text", false);
        // The pop-up shows its close button again at every draw while its flag is on.
        popup->SetProperty("closebutton", "true");
        show(kGameplay, "popup-goals-close", true);
        hudMenus_->switchMenu(kGameplay);
    } else if (mode == 2) {
        setStatus(GAME_STATUS_GOALS_PAUSE);
        show(kGameplay, "goals-button-continue", true);
        show(kGameplay, "goals-button-ok", false);
        popup->SetProperty("closebutton", "false");
        show(kGameplay, "popup-goals-close", false);
    }
    // For mode 0 the pop-up just stays hidden and no status is set, so the caller chooses what
    // comes next.
    popup->set_visible(mode == 1 || mode == 2);
}

void GameMenu::addGoalRow(Control* listControl, int32_t uid, int32_t count) {
    auto* list = dynamic_cast<tesk::GUI::List*>(listControl);
    if (list == nullptr) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "item_%d", uid);
    tesk::GUI::Window* row = hudMenus_->loadTemplateWindow("store/gui/goals_item_tmpl.ui", name, this);
    if (row == nullptr) {
        return;
    }
    list->AddItem(row);
    // Sized once placed: a window without a parent has no rectangle to measure.
    row->set_width(0.163f);
    row->set_height(0.8137f);
    Control* countLabel = row->findControl("goalitem-count");
    Control* nameLabel = row->findControl("goalitem-name");
    Control* icon = row->findControl("goalitem-icon");
    // A goal with uid 0 is an empty place: its row stays in the list and fills a cell, but its
    // parts are hidden.
    if (uid == 0) {
        for (Control* part : {countLabel, nameLabel, icon}) {
            if (part != nullptr) {
                part->set_visible(false);
            }
        }
        return;
    }
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(countLabel)) {
        label->set_text(u"%d", count);
    }
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(nameLabel)) {
        label->set_text(entityTextKey(uid).c_str());
    }
    if (auto* image = dynamic_cast<tesk::GUI::Image*>(icon)) {
        image->set_texture(getItemIcon(uid));
    }
}

void GameMenu::showResults(bool shown) {
    Control* popup = hud("popup-results");
    if (popup == nullptr) {
        tesk::Log::error("GameMenu::showResults() No pop-up 'popup-results'\n");
        return;
    }
    // Nothing runs when the visibility already matches, so the status is set once for each
    // opening.
    if (popup->isVisible() == shown) {
        return;
    }
    popup->set_visible(shown);
    if (!shown) {
        return;
    }
    const uint32_t time = levelTime();
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(hud("results-time"))) {
        // Unlike the level clock on the HUD, a time of an hour or more keeps its seconds here.
        label->set_text(formatDuration(time, time >= 3600000u ? "%H:%M:%S" : "%M:%S").c_str());
    }
    if (auto* back = dynamic_cast<tesk::GUI::Image*>(hud("timeback")); back != nullptr && profile_ != nullptr) {
        static constexpr const char* kBacks[] = {"store/textures/ui/timer_plain_small",
                                                 "store/textures/ui/timer_silver_small",
                                                 "store/textures/ui/timer_gold_small"};
        const int32_t medal = profile_->getLastMedal();
        // The pictures are ordered by medal: 0 plain, 1 silver, 2 gold. A value outside 0 to 2
        // takes the plain one, which keeps the index within the table.
        back->set_image(kBacks[medal >= 0 && medal <= 2 ? medal : 0]);
    }
    // The counter holds the next free slot and starts at 1, so 1 means no piece was added. Rewards
    // must therefore be added before the results are shown.
    const bool none = collectionRewards_ <= 1;
    show(kGameplay, "image-back", none);
    show(kGameplay, "label-nocollections", none);
    fillGiver("results-giver-icon", "results-giver-text", true);
    setStatus(GAME_STATUS_RESULTS_SCREEN);
}

void GameMenu::clearCollectionRewards() {
    // Must run before a new level's rewards are added, since the count goes on from its old value
    // otherwise.
    collectionRewards_ = 1;
    for (const char* name : {"collection-item-1", "collection-item-2", "collection-text-1", "collection-text-2",
                             "collection-text-1-name", "collection-text-2-name", "collection-panel-1",
                             "collection-panel-2"}) {
        show(kGameplay, name, false);
    }
}

void GameMenu::addCollectionReward(int32_t piece) {
    // The pop-up has two slots. A third piece or a later one is counted but not drawn.
    if (collectionRewards_ == 1 || collectionRewards_ == 2) {
        const std::string n = std::to_string(collectionRewards_);
        // Five pieces make a set, numbered from 1: pieces 1 to 5 give set 1, piece 7 gives set 2
        // and piece 85 gives set 17.
        const int32_t set = (piece - 1) / 5 + 1;
        if (auto* image = dynamic_cast<tesk::GUI::Image*>(hud(("collection-item-" + n).c_str()))) {
            image->set_texture(getCollectionItemIcon(piece));
        }
        if (auto* label = dynamic_cast<tesk::GUI::Label*>(hud(("collection-text-" + n).c_str()))) {
            label->set_text(collectionPieceKey(piece).c_str());
        }
        if (auto* label = dynamic_cast<tesk::GUI::Label*>(hud(("collection-text-" + n + "-name").c_str()))) {
            const tesk::WString name = u"(" + collectionNameKey(set) + u")";
            label->set_text(name.c_str());
        }
        for (const std::string& part : {"collection-panel-" + n, "collection-item-" + n, "collection-text-" + n,
                                        "collection-text-" + n + "-name"}) {
            show(kGameplay, part.c_str(), true);
        }
    }
    ++collectionRewards_;
}

void GameMenu::showAchievementsResult() {
    show(kGameplay, "achievements-result-popup", true);
}

void GameMenu::clearAchievementsResult() {
    // Adding results only appends rows, so the list has to be cleared before it is filled anew.
    if (auto* list = dynamic_cast<tesk::GUI::List*>(hud("achievements-list"))) {
        list->Clear();
    }
}

void GameMenu::addAchievementResult(int32_t index) {
    auto* list = dynamic_cast<tesk::GUI::List*>(hud("achievements-list"));
    if (list == nullptr) {
        return;
    }
    list->set_cellSize(1.0f, 0.27324f);
    list->set_layout(tesk::GUI::List::kGrid);
    char name[32];
    std::snprintf(name, sizeof(name), "item_%d", index);
    tesk::GUI::Window* row =
        hudMenus_->loadTemplateWindow("store/gui/result_achievements_list_item_tmpl.ui", name, this);
    if (row == nullptr) {
        return;
    }
    // The row joins the list before its medal is kept square, as its shape depends on the list's
    // width.
    list->AddItem(row);
    // The row is as wide as the list: its medal keeps its round shape.
    keepSquare(*row, {"achievement-image"});
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(row->findControl("achievement-text"))) {
        label->set_text(achievementNameKey(index).c_str());
    }
    if (auto* image = dynamic_cast<tesk::GUI::Image*>(row->findControl("achievement-image"))) {
        image->set_texture(getAchievementIcon(index));
    }
}

}  // namespace vek
