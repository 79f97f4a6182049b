// The play scene's notices: why an action was refused and which trophy was won, as hint
// windows and arrows of the HUD's notifications. Repeated refusals renew the window they find
// instead of stacking another.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Timer.h"
#include "core/Variable.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "hud/NotifyControl.h"
#include "hud/UINotifications.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "model/TypeCodes.h"

namespace vek {

namespace {

constexpr uint32_t kWellNoticePause = 10000;
// Tolerance between the animated water level and the real stock, since the shown value is a float
// and need not land exactly on the count.
constexpr float kShownLevelSettled = 0.05f;
constexpr uint32_t kIngredientHintLife = 3000;
constexpr int32_t kArrowSide = 0;
constexpr int32_t kArrowAmplitude = 330;
constexpr int32_t kArrowPeriod = 150;

// Finds by block, so the building's level does not matter: 100 matches a type of 103, as 103 - 3 =
// 100. The pointer still belongs to the vector, and null means that none stands.
Building* firstOfBlock(const std::vector<std::unique_ptr<Building>>& buildings, int block) {
    for (const std::unique_ptr<Building>& building : buildings) {
        if (building->getType() - building->getType() % 5 == block) {
            return building.get();
        }
    }
    return nullptr;
}

}  // namespace

void SceneGamePlay::notifyNoMoney() {
    UINotifications* notes = menu_->getNotifications();
    if (notes == nullptr) {
        return;
    }
    // The hint's name is its key. While one is queued it is renewed and no second arrow is made.
    if (NotifyControl* queued = notes->findHint("notify_no_money"); queued != nullptr) {
        queued->renew();
        return;
    }
    tesk::GUI::Window* hud = notes->getWindow(0);
    tesk::GUI::Control* coin = hud != nullptr ? hud->findControl("coin") : nullptr;
    NotifyControl* arrow = notes->addControlArrow(0, "notify_no_money_arrow", nullptr, coin, 3);
    notes->addItemHint("notify_no_money", u"$money_low_popup", 400, arrow);
}

void SceneGamePlay::notifyBuilding(int block, const char* name, const char16_t* text, int icon) {
    UINotifications* notes = menu_->getNotifications();
    if (notes == nullptr) {
        return;
    }
    if (NotifyControl* queued = notes->findHint(name); queued != nullptr) {
        queued->renew();
        return;
    }
    // The hint needs a building to point at, so without one of this block there is neither arrow
    // nor text.
    Building* building = firstOfBlock(buildings_, block);
    if (building == nullptr) {
        return;
    }
    NotifyControl* arrow = notes->addEntityArrow(std::string(name) + "_arrow", nullptr, building, kArrowSide,
                                                 kArrowAmplitude, kArrowPeriod);
    notes->addItemHint(name, text, icon, arrow);
}

// Maps a refusal to its notice. Money and well sound at once, before any check that may hold the
// window back, while a full storage stays silent.
void SceneGamePlay::notifyRefusal(int32_t kind) {
    switch (kind) {
    case kRefusalMoney:
        playSound("sfx_nothing");
        notifyNoMoney();
        break;
    case kRefusalWell: {
        playSound("sfx_nothing");
        // While the HUD's water level still runs down to the stock, the well only looks empty.
        const float shown = profile().getShownWellSupply();
        // With the stock at 0 and the level still shown at 1.4, the difference is above 0.05 and
        // the click ends here without starting the pause; at 0.03 it goes on.
        if (std::fabs(shown - static_cast<float>(profile().getItemCount(kUidWater))) > kShownLevelSettled) {
            return;
        }
        const uint32_t now = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
        // 0 means no notice so far. After one at 4000, a click at 14000 is still held back, since
        // 10000 is not above the pause, and one at 14001 passes.
        if (wellNoticeTime_ != 0 && now - wellNoticeTime_ <= kWellNoticePause) {
            return;
        }
        wellNoticeTime_ = now;
        // Block base plus level gives the icon of the well as it stands: level 3 gives 103.
        notifyBuilding(100, "notify_well_empty", u"$empty_well_popup", 100 + profile().getWellLevel());
        break;
    }
    case kRefusalStorage:
        notifyBuilding(105, "notify_storage_full", u"$warehouse_full", 105 + profile().getStorageLevel());
        break;
    default:
        break;
    }
}

// The pause in notifyRefusal is not reset here, so a withdrawn notice does not come back any
// sooner. Having no HUD or no such notice is fine and changes nothing.
void SceneGamePlay::withdrawWellNotice(bool atOnce) {
    UINotifications* notes = menu_ != nullptr ? menu_->getNotifications() : nullptr;
    NotifyControl* notice = notes != nullptr ? notes->findHint("notify_well_empty") : nullptr;
    if (notice == nullptr) {
        return;
    }
    if (atOnce) {
        notice->markForRemoval();
    } else {
        notice->leave();
    }
}

void SceneGamePlay::notifyMissingIngredient(Building& building, int32_t first, int32_t second) {
    UINotifications* notes = menu_->getNotifications();
    if (notes == nullptr) {
        return;
    }
    char name[48];
    // The level code in the name gives buildings with different codes their own hints. The prefix
    // has 21 characters and an int at most 11, so the result fits in 48.
    std::snprintf(name, sizeof name, "notify_no_ingradient_%d", building.getLevelCode());
    if (NotifyControl* queued = notes->findHint(name); queued != nullptr) {
        // A hint already queued gets its full life back but keeps the ingredients it was made
        // with.
        queued->setLife(kIngredientHintLife);
        return;
    }
    const tesk::Vector3f at = building.getPosition();
    NotifyControl* arrow = notes->addArrow(at.x, at.y, at.z, first, second, std::string(name) + "_arrow");
    notes->addNoIngredientsHint(name, first, second, arrow);
}

void SceneGamePlay::notifyAchievement(int32_t index) {
    UINotifications* notes = menu_->getNotifications();
    if (notes == nullptr) {
        return;
    }
    // Unlike the refusals, this does not look for a queued hint, so each call adds one; the index
    // keeps the names of different trophies apart.
    notes->addAchievementHint("notify_achieve_" + std::to_string(index), achievementNameKey(index).c_str(), index);
}

}  // namespace vek
