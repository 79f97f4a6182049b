// The profile's reports in the play scene: trigger events, HUD updates and entities on the
// field.
#include "core/Variable.h"
#include "hud/GameMenu.h"
#include "level/GameTutorial.h"
#include "level/SceneGamePlay.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"

namespace vek {

namespace {

// Kinds as entityKindById returns them; addEntity and removeEntity ignore a uid of any other kind.
constexpr int32_t kKindCreature = 3;
constexpr int32_t kKindItem = 4;
constexpr int kMoneyReasonBonus = 6;

}  // namespace

// The transport's type is dropped: triggers see just the item's uid and its count.
void SceneGamePlay::onTransportLoadChanged(int, int uid, int count) {
    triggers_.fireEvent(9, uid, tesk::Variable(static_cast<int32_t>(count)));
}

void SceneGamePlay::onTransportSent(int type) {
    if (type == 1 || type == 2) {
        startDeparture(type);
    }
    // Both flags are set for every type, also one that has no departure to play.
    transportSentInShop_ = true;
    tripRunning_ = true;
}

void SceneGamePlay::onTransportReturned(int type) {
    if (type == 1 || type == 2) {
        startArrival(type);
    }
    // Event 8 is shared: 6 here means a return of whichever transport, while onTransportArrived
    // sends 8 for type 1 and 9 for type 2.
    triggers_.fireEvent(8, 6, tesk::Variable(0));
    tripRunning_ = false;
}

void SceneGamePlay::onTransportArrived(int type) {
    if (type == 1 || type == 2) {
        triggers_.fireEvent(8, type == 1 ? 8 : 9, tesk::Variable(0));
    }
}

void SceneGamePlay::onEntityUnlocked(int uid) {
    if (uid >= 1 && uid <= 99) {
        menu_->updateBuyButtons();
    }
}

void SceneGamePlay::addEntity(int uid) {
    const int32_t kind = entityKindById(uid);
    if (kind == kKindCreature) {
        placeCreature(std::make_unique<Creature>(uid));
    } else if (kind == kKindItem) {
        const tesk::Vector3f point = getRandomPoint();
        auto item = std::make_unique<Item>(uid, &profile());
        item->startDrop(point.x, point.y, point.z);
        registerItem(std::move(item));
    }
}

void SceneGamePlay::removeEntity(int uid) {
    const int32_t kind = entityKindById(uid);
    if (kind == kKindCreature) {
        // Searches from the back and skips the dead, which may still be in the list; otherwise a
        // removal could be spent on a creature that is already dying.
        for (auto it = creatures_.rbegin(); it != creatures_.rend(); ++it) {
            if ((*it)->getType() == uid && !(*it)->isDead()) {
                (*it)->Die();
                return;
            }
        }
    } else if (kind == kKindItem) {
        // One call takes one item, the first match from the front; with no match nothing happens.
        for (const std::unique_ptr<Item>& item : items_) {
            if (item->getType() == uid) {
                item->pickUp(Item::kSold, false);
                return;
            }
        }
    }
}

void SceneGamePlay::onItemCountChanged(int uid, int count) {
    // The notice goes only once there is water; the event below is fired for every uid, a count of
    // zero included.
    if (uid == kUidWater && count > 0) {
        withdrawWellNotice(false);
    }
    triggers_.fireEvent(1, uid, tesk::Variable(static_cast<int32_t>(count)));
}

void SceneGamePlay::onCollectionPiece(int piece) {
    menu_->addCollectionReward(piece);
    piecesThisLevel_.push_back(piece);
    triggers_.fireEvent(16, 0, tesk::Variable(0));
}

void SceneGamePlay::onAchievement(int id) {
    menu_->addAchievementResult(id);
    trophiesThisLevel_.push_back(id);
    notifyAchievement(id);
}

// The new sum travels in the argument where other events carry a uid, and the value stays 0.
void SceneGamePlay::onMoneyChanged(int money) {
    triggers_.fireEvent(12, money, tesk::Variable(0));
}

// Returns whether the change may go ahead. With a bonus of 50 during a tutorial step that waits
// for something else, event 3 is fired with 50 and the result is still false.
bool SceneGamePlay::approveMoneyChange(int amount, int reason, int uid) {
    // A bonus is announced whether or not the tutorial then lets it through.
    if (reason == kMoneyReasonBonus) {
        triggers_.fireEvent(3, 1, tesk::Variable(static_cast<int32_t>(amount)));
    }
    // A running tutorial lets through only the change its step waits for.
    return !tutorial_->isActive() || tutorial_->isActionAllowed(reason, uid);
}

}  // namespace vek
