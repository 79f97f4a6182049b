// The play scene's step of a level: the status machine, Esc, the moles and targets that end,
// the level's end with its medal and the combo meter.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Timer.h"
#include "core/Variable.h"
#include "hud/GameMenu.h"
#include "level/GameTutorial.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/ProfileManager.h"
#include "model/Shooting.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"

namespace vek {

namespace {

constexpr uint16_t kKeyEscape = 27;
// Passed with the money this code gives away itself: the mole reward, the combo bonus and the help
// for a stuck player.
constexpr int32_t kMoneyReasonBonus = 6;

// Times are unsigned, so a difference of two readings stays right even if the counter wraps
// between them. Both readings must come from the same clock: the screen effect uses the real one,
// cursor and combo the world clock, level time and rescue the level clock.
uint32_t clockNow(int clock) {
    return tesk::Timer::getInstance()->clock(clock).total;
}

// " none" or " 3 7 12": the ids as the log line lists them.
std::string idList(const std::vector<int32_t>& ids) {
    if (ids.empty()) {
        return " none";
    }
    std::string list;
    for (const int32_t id : ids) {
        list += ' ' + std::to_string(id);
    }
    return list;
}

}  // namespace

// Also called by onKeyUp() after Esc, so that the tutorial sees the new status at once.
void SceneGamePlay::update() {
    tutorial_->update(getStatus());
    stepScreenEffect();
}

// Runs the effect as a chain of states, at most one change per step: 1 prepares, 2 shrinks the
// square, 3 moves it to the point, 4 settles it and 5 pulses until another method changes the
// state. 6 starts the fade, 7 fades and 8 ends it.
void SceneGamePlay::stepScreenEffect() {
    // Without a running effect the drawing is left as it is.
    if (screenEffectState_ == 0) {
        return;
    }
    keepScreenEffectOnTarget();
    constexpr float kDone = 0.99999988f;
    constexpr float kPi = 3.14159265f;
    const uint32_t now = clockNow(tesk::Timer::kRealClock);
    // At least 1, so a duration of 0 finishes on the first measured step instead of dividing by
    // zero.
    const float duration = static_cast<float>(std::max(screenEffectDuration_, 1));
    const float elapsed = static_cast<float>(now - screenEffectStart_);
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const tesk::Vector3f centre(static_cast<float>(windowWidth()) / 2.0f, static_cast<float>(windowHeight()) / 2.0f,
                                0.0f);
    switch (screenEffectState_) {
    case 1:
        screenEffectAlpha_ = 0.5f;
        screenEffectStart_ = now;
        // The square starts five window widths wide, far outside the view, so that it seems to
        // close in on the centre.
        screenEffectStartScale_ = static_cast<float>(windowWidth()) * 5.0f;
        screenEffectSize_ = screenEffectStartScale_;
        screenEffectCurrent_ = centre;
        screenEffectState_ = 2;
        break;
    case 2:
        // Moves linearly between the two sizes: from 5120 to 200, the half-way size is 2660.
        screenEffectSize_ = screenEffectStartScale_ + (screenEffectScale_ - screenEffectStartScale_) * t;
        if (t >= kDone) {
            screenEffectState_ = 3;
            // The start time is taken again so that the next state counts its elapsed time from
            // zero.
            screenEffectStart_ = now;
        }
        break;
    case 3:
        screenEffectCurrent_ = centre + (screenEffectPoint_ - centre) * (elapsed / 1000.0f);
        if (t >= kDone) {
            screenEffectState_ = 4;
            screenEffectCurrent_ = screenEffectPoint_;
        }
        break;
    case 4:
        screenEffectCurrent_ = screenEffectPoint_;
        screenEffectAlpha_ = 0.5f;
        screenEffectPhase_ = 0.0f;
        screenEffectState_ = 5;
        break;
    case 5:
        // The point is read again in each step, so the square follows if the target's place
        // changes.
        screenEffectCurrent_ = screenEffectPoint_;
        screenEffectPhase_ += 0.015f;
        // The product of sine and cosine is half the sine of the doubled angle, so the size swings
        // by 25 either side of the target size. A swing takes 1 / 0.015, about 67 steps: it is
        // counted in steps, not in time.
        screenEffectSize_ = screenEffectScale_ + 50.0f * std::sin(kPi * screenEffectPhase_) *
                                                     std::cos(kPi * screenEffectPhase_);
        break;
    case 6:
        screenEffectAlpha_ = 0.5f;
        screenEffectStart_ = now;
        screenEffectState_ = 7;
        break;
    case 7: {
        const float u = elapsed / duration;
        // Falls from 0.5 to 0 over the duration: half-way through, u is 0.5 and alpha 0.25. u is
        // not clamped, so both ends are caught here.
        screenEffectAlpha_ = u >= 1.0f ? 0.0f : u <= 0.0f ? 0.5f : 0.5f - 0.5f * u;
        if (screenEffectAlpha_ <= 0.0f) {
            screenEffectState_ = 8;
        }
        break;
    }
    case 8:
        // The call below still passes this 0 on, which is what stops the drawing; later steps
        // return at the top.
        screenEffectState_ = 0;
        screenEffectFollows_ = 0;
        screenEffectAlpha_ = 0.0f;
        break;
    default:
        break;
    }
    setScreenEffect(screenEffectState_, screenEffectAlpha_, screenEffectCurrent_.x, screenEffectCurrent_.y,
                    screenEffectSize_);
}

// The parts laid out for the old window size are renewed. replayArrows() takes the level's number
// counted from 1, hence the + 1.
void SceneGamePlay::onResize(int32_t width, int32_t height) {
    menu_->onResize(width, height);
    updateBuildingLabels();
    if (tutorial_->isActive()) {
        tutorial_->replayArrows(levelIndex_ + 1);
    }
}

// Runs in every step, so without the event the extra capacity goes back to 0 at once.
void SceneGamePlay::applyStorageBonus() {
    ProfileManager& player = profile();
    float value = 0.0f;
    // The bonus grows a little at every step until it settles.
    player.setExtraStorageCapacity(
        findGlobalEvent("BONUS_CERBER", value)
            ? PlayRules::bonusCapacity(value, player.getStorageCapacity(), player.getExtraStorageCapacity())
            : 0);
}

// The second level's lesson on the truck keeps the beaten eggs' row chosen while the shop opens
// again (after a pause), a few times at most.
void SceneGamePlay::chooseLessonsBeatenEggs() {
    const int32_t step = tutorial_->getStep();
    // The counter allows five selections. The pause statuses set it to 0, which allows five more
    // once the game goes on.
    if (levelIndex_ == 1 && tutorial_->isActive() && tutorialShopCounter_ < 5 && step >= 20 && step <= 25) {
        selectShopItem(302);
        ++tutorialShopCounter_;
    }
}

// One step of the level: timers first, then the work of the current status, then the part common
// to all statuses but the restart. Statuses that set a follow-up run once; the lasting ones come
// here in each step, so what they call must bear being repeated.
void SceneGamePlay::processStatus() {
    // The seconds are capped so that a stalled frame cannot use up much of a timed effect at once.
    updateFirstProductEffects(std::clamp(frameTime(), 0.0f, 0.05f));
    applyStorageBonus();
    GameMenu& hud = *menu_;
    switch (getStatus()) {
    case GAME_STATUS_TO_OPEN:
        startLevelSounds();
        break;
    case GAME_STATUS_TO_BEGIN:
        setStatus(GAME_STATUS_TO_PLAY);
        break;
    // Closes the windows a previous status may have left open, so play can be entered from any of
    // them through this one status.
    case GAME_STATUS_TO_PLAY:
        setStatus(GAME_STATUS_PLAY);
        hud.updateBuyButtons();
        hud.showHud(true);
        hud.showResults(false);
        hud.showGoals(0);
        hud.showShop(0);
        hud.showPause(false);
        if (tesk::SoundManager* sound = soundManager(); sound != nullptr) {
            sound->resumeAll();
        }
        releaseMenuCameraLock();
        break;
    case GAME_STATUS_TO_FINISH:
        setStatus(GAME_STATUS_RESULTS_SCREEN);
        break;
    case GAME_STATUS_TO_EXIT:
        leaveLevel();
        showDefaultCursor();
        sounds().stopAll();
        break;
    case GAME_STATUS_TO_RESTART:
    case GAME_STATUS_RESTART:
        hud.showResults(false);
        restart();
        // Leaves before the common part, so no triggers, moles or goals are stepped for the run
        // that has just ended.
        return;
    case GAME_STATUS_TO_PAUSE:
        tutorialShopCounter_ = 0;
        setStatus(GAME_STATUS_PAUSE);
        break;
    case GAME_STATUS_PAUSE:
        tutorialShopCounter_ = 0;
        // This status repeats while the pause lasts. The flag makes the fade start once; without
        // it the state would be set back to 6 in each step and the fade would never end.
        if (screenEffectState_ != 0 && !screenEffectSuspended_) {
            screenEffectSuspended_ = true;
            screenEffectDuration_ = 1000;
            screenEffectState_ = 6;
        }
        hud.showPause(true);
        showDefaultCursor();
        if (tesk::SoundManager* sound = soundManager(); sound != nullptr) {
            sound->pauseMusic();
        }
        lockCameraForMenu();
        break;
    case GAME_STATUS_UNPAUSE:
        tutorialShopCounter_ = 0;
        // Only an effect that the pause itself suspended is started again. Clearing the flag lets
        // the next pause suspend it once more.
        if (screenEffectSuspended_) {
            startScreenEffect(screenEffectPoint_.x, screenEffectPoint_.y, screenEffectSize_, screenEffectDuration_,
                              screenEffectFollows_);
            screenEffectSuspended_ = false;
        }
        popStatus();
        hud.showPause(false);
        if (tesk::SoundManager* sound = soundManager(); sound != nullptr) {
            sound->resumeMusic();
        }
        releaseMenuCameraLock();
        break;
    case GAME_STATUS_OPTIONS:
        hud.showOptions(true);
        showDefaultCursor();
        lockCameraForMenu();
        break;
    case GAME_STATUS_TO_HELP_ANIMALS:
        hud.showHelpAnimals(true);
        showDefaultCursor();
        lockCameraForMenu();
        // The window is opened once, and the status moves on to one that has no case of its own
        // here, so nothing is repeated while the help is read.
        setStatus(GAME_STATUS_HELP_ANIMALS);
        break;
    case GAME_STATUS_TO_HELP_ACHIEVE:
        hud.showHelpAchieve(true);
        showDefaultCursor();
        lockCameraForMenu();
        setStatus(GAME_STATUS_HELP_ACHIEVE);
        break;
    case GAME_STATUS_HELP:
        hud.showHelp(true);
        showDefaultCursor();
        lockCameraForMenu();
        break;
    case GAME_STATUS_RESULTS_SCREEN:
        hud.showHud(false);
        hud.showResults(true);
        break;
    case GAME_STATUS_COLLECTIONS_SCREEN_OPEN: {
        bool complete = false;
        // One complete collection is enough to open the screen, so the search ends at the first.
        // With none the level begins directly.
        for (int32_t id = 1; id <= 17 && !complete; ++id) {
            complete = profile().isCollectionComplete(id);
        }
        if (complete) {
            hud.showCollections(true);
            setStatus(GAME_STATUS_COLLECTIONS_SCREEN);
        } else {
            setStatus(GAME_STATUS_TO_BEGIN);
        }
        break;
    }
    case GAME_STATUS_COLLECTIONS_SCREEN:
        hud.closeCollectionsIfDone();
        break;
    case GAME_STATUS_COLLECTIONS_SCREEN_APPLY:
        applyUpgrades();
        setStatus(GAME_STATUS_TO_BEGIN);
        break;
    case GAME_STATUS_CONFIRM_GOALS_EXIT:
        hud.confirmGoalsExit(true);
        break;
    case GAME_STATUS_CONFIRM_EXIT:
        hud.confirmExit(true);
        break;
    case GAME_STATUS_CONFIRM_RESTART:
        hud.confirmRestart(true);
        break;
    case GAME_STATUS_CONFIRM_TUTORIAL_RESTART:
        hud.confirmTutorialRestart(true);
        break;
    case GAME_STATUS_ACHIEVES_SCREEN:
        // The trophy screen appears only if this level earned something; otherwise the level is
        // left at once.
        if (!trophiesThisLevel_.empty()) {
            hud.showAchievementsResult();
        } else {
            leaveLevel();
        }
        break;
    case GAME_STATUS_GOALS_SCREEN:
        hud.showHud(false);
        hud.showGoals(1);
        break;
    case GAME_STATUS_GOALS_SCREEN_CONTINUE:
        hud.showHud(false);
        hud.showGoals(2);
        break;
    // showShop() takes 1 for selling, 2 for buying and 3 for the storage, while 0 closes it. The
    // lesson dialog below uses the same numbers.
    case GAME_STATUS_SHOP_STORAGE:
        hud.showHud(false);
        hud.showShop(3);
        break;
    case GAME_STATUS_SHOP_SELL:
        hud.showHud(false);
        hud.showShop(1);
        chooseLessonsBeatenEggs();
        break;
    case GAME_STATUS_SHOP_BUY:
        hud.showHud(false);
        hud.showShop(2);
        break;
    case GAME_STATUS_SHOP_SELL_CLOSE:
    case GAME_STATUS_SHOP_BUY_CLOSE: {
        const bool sell = getStatus() == GAME_STATUS_SHOP_SELL_CLOSE;
        // Closing the sell shop fires code 2 and the buy shop code 3. If a transport was sent
        // meanwhile, 4 or 5 follows, and the flag is cleared so that the trip is reported once.
        triggers_.fireEvent(8, sell ? 2 : 3, tesk::Variable(0));
        setStatus(GAME_STATUS_TO_PLAY);
        if (transportSentInShop_) {
            triggers_.fireEvent(8, sell ? 4 : 5, tesk::Variable(0));
            transportSentInShop_ = false;
        }
        break;
    }
    case GAME_STATUS_TUTORIAL_DIALOG:
    case GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ: {
        showDefaultCursor();
        // A lesson that speaks over the shop keeps the shop under it, also when the game comes
        // back to the lesson from its pause.
        const int32_t under = hud.getDialogSavedStatus();
        const int32_t mode = under == GAME_STATUS_SHOP_SELL ? 1 : under == GAME_STATUS_SHOP_BUY ? 2
                             : under == GAME_STATUS_SHOP_STORAGE ? 3 : 0;
        // The shop is opened only while the dialog is up and the shop is not, so repeated steps do
        // not open it again.
        if (mode != 0 && hud.isTutorialDialogShown() && !hud.isShopShown()) {
            hud.showHud(false);
            hud.showShop(mode);
            if (mode == 1) {
                chooseLessonsBeatenEggs();
            }
        }
        break;
    }
    default:
        break;
    }

    triggers_.fireEvent(0, 0, tesk::Variable(0));
    spawnRandomBear();
    // Found afresh in each step, so it falls back to false as soon as the pointer leaves the mole
    // or the mole can no longer be hit.
    pointerOverMole_ = false;
    for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
        // The list holds moles and shooting targets alike; the cast gives null for a target, which
        // is then passed over.
        const auto* mole = dynamic_cast<const Mole*>(entity.get());
        if (mole != nullptr && static_cast<int32_t>(mole->getPickId()) == getHoveredId() && !mole->isDead() &&
            mole->getState() != 12 && mole->getHitsLeft() > 0) {
            pointerOverMole_ = true;
        }
    }
    // Outside of play the mode is left alone, so a menu keeps the default cursor that
    // showDefaultCursor() chose.
    if (getStatus() == GAME_STATUS_PLAY) {
        const uint32_t elapsed = clockNow(tesk::Timer::kWorldClock) - cursorModeTime_;
        setCursorMode(PlayRules::nextCursorMode(cursorMode_, pointerOverMole_, elapsed));
    }
    // Comes before the goal check, so the rewards and events of moles that ended in this step are
    // already in.
    stepMolesAndTargets();
    spawnAmbientTarget();
    // May hold for many steps; finishLevel() does nothing outside of play, so the win is counted
    // once.
    if (profile().areAllGoalsReached()) {
        finishLevel();
    }
    profile().update();
    runDropTriggers();
    combo_.decay(clockNow(tesk::Timer::kWorldClock));
    rescueStuckPlayer();
    // Set after the decay, so the meter shows this step's points.
    hud.setComboPercent(static_cast<int32_t>(combo_.getPoints()));
}

void SceneGamePlay::releaseMenuCameraLock() {
    // Owner 2 keeps its lock: closing a menu must not free a camera that something else holds.
    if (cameraLockOwner_ != 2) {
        cameraLockOwner_ = 1;
        setCameraLock(false);
    }
}

void SceneGamePlay::showDefaultCursor() {
    // A hammer shown over a mole stays until the next mole otherwise. The menu statuses last
    // many steps: the cursor is set once.
    cursorMode_ = 0;
    if (defaultCursor_ != nullptr && !defaultCursorShown_) {
        showCursor(defaultCursor_);
        defaultCursorShown_ = true;
    }
}

void SceneGamePlay::lockCameraForMenu() {
    // Marks the lock as the menus' own, which is what allows releaseMenuCameraLock() to undo it.
    cameraLockOwner_ = 1;
    setCameraLock(true);
}

// Gives the one-time bonuses of the active collections. Each call gives them again, so it belongs
// to the single step of GAME_STATUS_COLLECTIONS_SCREEN_APPLY. Collection 15 is not handled here:
// it doubles the gain in gainCombo().
void SceneGamePlay::applyUpgrades() {
    ProfileManager& player = profile();
    for (int32_t id = 1; id <= 17; ++id) {
        if (!player.isCollectionActive(id)) {
            continue;
        }
        switch (id) {
        case 1:
            if (player.getWellLevel() < 4) {
                // The second argument follows from the present level: at well level 2 it is 103.
                // The storage does the same from 106, and both stop at level 4.
                buyBuilding(11, 101 + player.getWellLevel());
            }
            break;
        case 10:
            if (player.getStorageLevel() < 4) {
                buyBuilding(10, 106 + player.getStorageLevel());
            }
            break;
        case 5:
        case 8:
        case 9:
            for (const std::unique_ptr<Building>& building : buildings_) {
                if (id == 5) {
                    building->applyStudioCollectionBonus();
                } else if (id == 8) {
                    building->applyCookCollectionBonus();
                } else {
                    building->applyMaintenanceCollectionBonus();
                }
            }
            break;
        case 12:
            placeCreature(std::make_unique<Creature>(Creature::kPig));
            break;
        case 14:
            for (int chicken = 0; chicken < 3; ++chicken) {
                placeCreature(std::make_unique<Creature>(Creature::kChicken));
            }
            break;
        case 16:
            // Level times are in milliseconds, so both medals allow 10 s more: a gold time of
            // 60000 becomes 70000.
            setGoldTime(getGoldTime() + 10000);
            setSilverTime(getSilverTime() + 10000);
            break;
        case 17:
            placeCreature(std::make_unique<Creature>(Creature::kCat));
            break;
        default:
            break;
        }
    }
}

// Helps a player who can no longer act. It first arms itself when money, grass, water and goods to
// sell are all lacking, then waits 7 s on the level clock and gives water or money. Once armed, it
// does not check again whether the need still exists.
void SceneGamePlay::rescueStuckPlayer() {
    constexpr int kUidWater = 402;
    constexpr int kUidGrass = 401;
    constexpr uint32_t kRescueDelay = 7000;
    ProfileManager& player = profile();
    const uint32_t now = clockNow(tesk::Timer::kLevelClock);
    if (!rescueArmed_) {
        const bool grass = std::any_of(items_.begin(), items_.end(), [](const std::unique_ptr<Item>& item) {
            return item->getType() == kUidGrass && !item->isDead();
        });
        // Goods count as a way out only if transport 1 exists and the stock is worth at least 15.
        if (player.getMoney() < 15 && !grass && player.getItemCount(kUidWater) == 0 &&
            (player.getTransportLevel(1) == 0 || player.getStockValue() < 15)) {
            rescueArmed_ = true;
            rescueStart_ = now;
        }
        return;
    }
    if (now - rescueStart_ < kRescueDelay) {
        return;
    }
    // At well level 4 the help is money, topped up to 2: a player with 0 gets 2, one with 2 or
    // more gets nothing. Below that level it is water.
    if (player.getWellLevel() == 4) {
        if (player.getMoney() < 2) {
            player.addMoney(2 - player.getMoney(), kMoneyReasonBonus, 0);
        }
    } else {
        const Building* well = nullptr;
        for (const std::unique_ptr<Building>& building : buildings_) {
            // Rounds the type down to a multiple of 5, so types 100 to 104 match: 103 - 3 is 100,
            // while 105 stays 105.
            if (building->getType() - building->getType() % 5 == 100) {
                well = building.get();
                break;
            }
        }
        const int capacity = well != nullptr ? well->getWellCapacity() : 0;
        // A quarter of the well, rounded down but at least 1: a capacity of 10 gives 2. Without a
        // well the capacity is 0 and the player still gets 1.
        player.setItemCount(kUidWater, std::max(1, static_cast<int>(static_cast<float>(capacity) * 0.25f)));
    }
    // Disarmed, so a later shortage can start a new wait.
    rescueArmed_ = false;
}

// Starts the level's looped sounds and moves on to the goals screen. The status changes even
// without a sound manager, so a silent game does not hang in GAME_STATUS_TO_OPEN.
void SceneGamePlay::startLevelSounds() {
    tesk::SoundManager* manager = soundManager();
    tesk::Sound* trees = sounds().getSound("trees");
    // "trees" stands for the whole set: if it is already playing, the loops are left running
    // instead of being cut off and started again.
    if (manager != nullptr && manager->isInitialized() && (trees == nullptr || !trees->queryPlaying())) {
        manager->stopAll();
        for (const char* name : {"trees", "water", "vane", "theme1"}) {
            if (tesk::Sound* sound = sounds().getSound(name); sound != nullptr) {
                // The names are turned into strings because comparing two char pointers would
                // compare addresses and not the text.
                sound->setVolume(std::string(name) == "vane" ? 0.1f : std::string(name) == "theme1" ? 0.6f : 1.0f);
                sound->playLooped();
            }
        }
    }
    setStatus(GAME_STATUS_GOALS_SCREEN);
    // Drop times count from here on the level clock.
    dropBaseTime_ = clockNow(tesk::Timer::kLevelClock);
}

// Updates the living moles and targets, and for the dead pays or reports their end and then
// removes them.
void SceneGamePlay::stepMolesAndTargets() {
    // Read once before the loop, so all entities of one step are treated alike even if an update
    // changes the status.
    const bool modal = isModalStatus();
    for (auto it = molesAndTargets_.begin(); it != molesAndTargets_.end();) {
        Entity& entity = **it;
        if (!entity.isDead()) {
            // Under a modal window the living stand still, but the dead are still cleared away.
            if (!modal) {
                entity.update();
            }
            ++it;
            continue;
        }
        if (auto* mole = dynamic_cast<Mole*>(&entity); mole != nullptr) {
            // State 11 is the end that pays. The product is detached first, so the mole does not
            // go with something still attached.
            if (mole->getState() == 11) {
                mole->attachProduct(nullptr);
                const int32_t reward = PlayRules::moleReward(mole->getVariant());
                profile().addMoney(reward, kMoneyReasonBonus, 0);
                const tesk::Vector3f at = mole->getPosition();
                const std::string digits = "+" + std::to_string(reward);
                // Copying char by char into UTF-16 works because the text is only a plus sign and
                // digits.
                const std::u16string text(digits.begin(), digits.end());
                menu_->getNotifications()->addFlyMessage(at.x, at.y, at.z, text.c_str());
                triggers_.fireEvent(4, 2, tesk::Variable(0));
            } else if (Item* product = mole->getCarried(); product != nullptr) {
                // An escaped mole drops what it carried where it is.
                const tesk::Vector3f where = product->getPosition();
                // The place was read while the product was still carried; after the detach it is
                // written back so that the item stays there.
                mole->attachProduct(nullptr);
                product->setPosition(where.x, where.y, where.z);
                triggers_.fireEvent(4, 3, tesk::Variable(0));
            }
        } else if (const auto* target = dynamic_cast<const Shooting*>(&entity); target != nullptr) {
            triggers_.fireEvent(5, PlayRules::targetEventCode(target->getSubKind()), tesk::Variable(0));
        }
        // Targets share the list but are not counted in molesOnField_.
        if (entity.getKind() == Entity::kMole) {
            --molesOnField_;
        }
        // Destroys the entity, so everything that reads it has to stand above. erase() returns the
        // next element, which is why the loop header does not advance the iterator.
        it = molesAndTargets_.erase(it);
        triggers_.fireEvent(4, 0, tesk::Variable(static_cast<uint32_t>(molesSpawned_)));
    }
}

void SceneGamePlay::finishLevel() {
    // The only way in is from play, and the status changes right below, so a second call for the
    // same win returns here.
    if (getStatus() != GAME_STATUS_PLAY) {
        return;
    }
    setStatus(GAME_STATUS_TO_FINISH);
    fireworks_.resetFade();
    // Must use the level clock, as the start time is subtracted from it; the result decides the
    // medal and goes into the profile.
    const uint32_t time = clockNow(tesk::Timer::kLevelClock) - static_cast<uint32_t>(getLevelStartTime());
    const int32_t medal = PlayRules::medalFor(time, getGoldTime(), getSilverTime());
    // Comes before the events and the save, so that both find the win already recorded.
    profile().levelCompleted(time, medal);
    setLevelFinished(true);
    showDefaultCursor();
    triggers_.fireEvent(11, 2, tesk::Variable(static_cast<int32_t>(levelIndex_ + 1)));
    triggers_.fireEvent(16, 0, tesk::Variable(0));
    // The game ends without a word when its window closes, and the results may stand open until
    // then: the win is kept at once, with the trophies its finish just earned.
    profile().save();
    tesk::Log::info("SceneGamePlay::finishLevel() Level %d won in %u ms with medal %d; trophies%s; pieces%s\n",
                    levelIndex_ + 1, time, medal, idList(trophiesThisLevel_).c_str(),
                    idList(piecesThisLevel_).c_str());
}

void SceneGamePlay::onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) {
    // The key code is in the upper 16 bits: 0x001B0000 shifted down gives 27.
    if ((keyWord >> 16) == kKeyEscape) {
        const int32_t next = PlayRules::escapeStatus(getStatus(), tutorialRunning_);
        // A negative answer means that Esc changes nothing in the present status.
        if (next >= 0) {
            setStatus(static_cast<GameStatus>(next));
        }
        update();
    }
    // The marker file is looked for only when F1 is released, and each time anew, so the panel can
    // be enabled while the game runs.
    if ((keyWord >> 16) == kKeyF1 && std::filesystem::exists(kCheatMarker)) {
        menu_->toggleCheatPanel();
    }
    SceneGame::onKeyUp(keyWord, modifiers, character);
}

// Adds points to the combo meter and returns what the meter's add() reports. The first two levels
// have no combo and give false. With 10 points, a multiplier of 1.5 and collection 15 active the
// gain is 30.
bool SceneGamePlay::gainCombo(float points) {
    if (levelIndex_ == 0 || levelIndex_ == 1) {
        return false;
    }
    float gain = points * profile().getComboMultiplier();
    if (profile().isCollectionActive(15)) {
        gain *= 2.0f;
    }
    // The callback passes the value reached on to the triggers as event 3.
    return combo_.add(gain, clockNow(tesk::Timer::kWorldClock),
                      [this](float reached) { triggers_.fireEvent(3, 0, tesk::Variable(reached)); });
}

// Starts and counts down the effects of a first product. The pending effect is taken and cleared
// at the start, so each one acts in a single step only.
void SceneGamePlay::updateFirstProductEffects(float seconds) {
    const int32_t effect = firstProductEffect_;
    firstProductEffect_ = 0;
    if (effect == kFirstProductSpeedUp) {
        // Buildings are switched to fast mode only if it is not already running. A second speed-up
        // sets the time back to 30 s and does not add to it: with 12 s left it becomes 30, not 42.
        if (speedUpSeconds_ <= 0.0f) {
            for (const std::unique_ptr<Building>& building : buildings_) {
                building->setFastMode();
            }
        }
        speedUpSeconds_ = 30.0f;
    }
    combo_.stepRush(seconds);
    if (speedUpSeconds_ > 0.0f) {
        speedUpSeconds_ -= seconds;
        // Reached once per speed-up, in the step where the time runs out; the exact 0 then keeps
        // the countdown from being entered again.
        if (speedUpSeconds_ <= 0.0f) {
            speedUpSeconds_ = 0.0f;
            for (const std::unique_ptr<Building>& building : buildings_) {
                building->clearFastMode();
            }
        }
    }
    if (effect == kFirstProductDrop) {
        for (Creature* creature : creatureView_) {
            const int32_t type = creature->getType();
            // Only these four kinds drop something; other creatures, such as the cat, carry on
            // undisturbed.
            if (type == Creature::kChicken || type == Creature::kCow || type == Creature::kPig ||
                type == Creature::kSheep) {
                creature->playAnimation("drop");
                // The action also fixes what follows the laying: a sleeping animal goes back to
                // rest, an awake one walks on.
                creature->setAction(creature->isSleeping() ? Creature::kLayAndRest : Creature::kLayAndWalk);
            }
        }
    }
}

void SceneGamePlay::payComboBonus(int32_t bonus) {
    profile().addMoney(bonus, kMoneyReasonBonus, 0);
    // The money is paid each time, but a sound still playing is not started over, so bonuses in
    // quick succession share one.
    if (tesk::Sound* sound = sounds().getSound("sfx_combometer_up"); sound != nullptr && !sound->queryPlaying()) {
        sound->play();
    }
}

}  // namespace vek
