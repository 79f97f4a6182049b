// The play scene's side of the tutorial: the operations the tutorial drives it through.
#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/Matrix4f.h"
#include "core/Variable.h"
#include "graphics/Renderer.h"
#include "hud/GameMenu.h"
#include "level/GameTutorial.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/GameTrigger.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/ProfileManager.h"
#include "model/Shooting.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek {

namespace {

constexpr int32_t kArrowAmplitude = 330;
constexpr int32_t kArrowPeriod = 150;
constexpr int32_t kBearType = 5;
constexpr int32_t kBearCatchClicks = 9;
constexpr int32_t kMoleDriveOffHits = 5;
// The radius of the truck's and the plane's pick spheres.
constexpr float kVehicleReach = 120.0f;
// The owl flies in from the start point to its perch over the field; the ashberry rests where
// the player sees it from the locked camera. The perch stands nearer the field than the far side
// of the road: there a 5:4 window's narrower view left the owl outside it.
const tesk::Vector3f kTargetStart(1400.0f, 489.0f, 230.0f);
const tesk::Vector3f kTargetPerch(650.0f, -71.5f, 117.5f);
const tesk::Vector3f kAshberryRest(843.0f, 230.0f, 160.0f);
// The ashberry sets off on the owl's way in, but inside the narrowest view the options offer:
// from the owl's start it came out of the window's edge, its arrow with it.
const tesk::Vector3f kAshberryStart(1065.0f, 334.0f, 188.0f);

bool isCreatureType(int32_t type) {
    return type >= 1 && type <= 99;
}

// A mole the player can still hit: a beaten one is on its way down with its reward, and a hit
// would send it off as if it had escaped.
bool isHittableMole(const Entity& entity) {
    return entity.getKind() == Entity::kMole && !entity.isDead() &&
           static_cast<const Mole&>(entity).getHitsLeft() > 0;
}

// Sides: 0 below, 1 above, 2 left, 3 right of the point.
int32_t buildingArrowSide(int32_t target, int32_t slot) {
    if (target == 100) {
        return 2;
    }
    if ((slot >= 1 && slot <= 3) || slot == 10) {
        return 3;
    }
    if (slot >= 4 && slot <= 6) {
        return 2;
    }
    return -1;
}

}  // namespace

bool SceneGamePlay::isLocked(int32_t lock) {
    return !isLockClear(lock);
}

bool SceneGamePlay::isLockClear(int index) const {
    return tutorial_ == nullptr || !tutorial_->isLocked(index);
}

bool SceneGamePlay::watchHolds(const GameTrigger& trigger) {
    const ProfileManager& player = profile();
    const int32_t code = trigger.value;
    const auto anyOf = [](const auto& list, const auto& test) { return std::any_of(list.begin(), list.end(), test); };
    switch (trigger.event) {
        case GameTriggers::kEventItemCount: {
            // Buildings count by the level they stand at on the farm.
            const auto count =
                entityKindById(code) == 1
                    ? std::count_if(buildings_.begin(), buildings_.end(),
                                    [code](const auto& building) { return building->getLevelCode() == code; })
                    : player.getItemCount(code);
            return GameTriggers::compare(trigger.op, tesk::Variable(static_cast<int32_t>(count)), trigger.argument);
        }
        case GameTriggers::kEventLoad: {
            const int32_t loaded = std::max(player.getTransportLoadCount(ProfileManager::kTruck, code),
                                            player.getTransportLoadCount(ProfileManager::kPlane, code));
            return GameTriggers::compare(trigger.op, tesk::Variable(loaded), trigger.argument);
        }
        case GameTriggers::kEventFieldProduct:
            return player.getItemCount(code) > 0 ||
                   anyOf(items_, [code](const auto& item) { return item->getType() == code && !item->isDead(); });
        case GameTriggers::kEventMoles:
            // A hit: no mole left that could take one. A knock-out: no mole left at all.
            if (code == 1 || code == 2) {
                return !anyOf(molesAndTargets_, [code](const auto& entity) {
                    return entity->getKind() == Entity::kMole && (code == 2 || isHittableMole(*entity));
                });
            }
            return false;
        case GameTriggers::kEventShootingTarget:
            return !anyOf(molesAndTargets_, [&trigger](const auto& entity) {
                const auto* target = dynamic_cast<const Shooting*>(entity.get());
                return target != nullptr && !target->isDead() &&
                       GameTriggers::compare(trigger.op,
                                             tesk::Variable(PlayRules::targetEventCode(target->getSubKind())),
                                             tesk::Variable(trigger.value));
            });
        case GameTriggers::kEventBearRemoved:
            // A caged bear on its way to the storage is caught already.
            return !anyOf(creatures_, [](const auto& creature) {
                return creature->getType() == kBearType && !creature->isDead() &&
                       creature->getAction() != Creature::kCarry;
            });
        case GameTriggers::kEventShopAndTransport:
            // Sent while its shop was open (4 the truck, 5 the plane): on its way.
            return (code == 4 || code == 5) && !player.isTransportReady(code - 3);
        default:
            return false;
    }
}

void SceneGamePlay::setLock(int32_t lock, bool locked) {
    if (tutorial_ != nullptr) {
        tutorial_->setLock(lock, locked);
    }
}

// The status step belongs to the level's play rules; without them a tutorial frame ends here.
void SceneGamePlay::showTutorialText(const std::string& key, bool freeze) {
    menu_->showTutorialDialog(key, freeze);
    setStatus(freeze ? GAME_STATUS_TUTORIAL_DIALOG : GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
}

void SceneGamePlay::holdForTutorial(bool hold) {
    menu_->openTutorialDialog(hold);
}

bool SceneGamePlay::consumeNextClick() {
    return menu_->consumeDialogNext();
}

bool SceneGamePlay::consumeSkipClick() {
    return menu_->consumeSkipClick();
}

void SceneGamePlay::enableDialogWindow(bool enable) {
    menu_->enableDialogWindow(enable);
}

void SceneGamePlay::showArrow(const std::string& name, const std::string& text, int32_t target,
                              int32_t amplitude, int32_t period) {
    if (menu_->hasNotification(name)) {
        return;
    }
    if (target >= 1 && target <= 7) {
        for (const auto& creature : creatures_) {
            if (creature->getType() == target) {
                menu_->addEntityArrow(name, text, creature.get(), 3, amplitude, period);
                return;
            }
        }
        return;
    }
    if (target >= 100 && target <= 180 && target % 5 == 0) {
        for (const auto& building : buildings_) {
            if (building->getType() >= target && building->getType() <= target + 4) {
                const int32_t side = buildingArrowSide(target, building->getFarmSlot());
                if (side >= 0) {
                    menu_->addEntityArrow(name, text, building.get(), side, amplitude, period);
                }
                return;
            }
        }
        return;
    }
    if (PlayRules::isLessonProduct(target)) {
        for (const auto& item : items_) {
            if (item->getType() == target) {
                menu_->addEntityArrow(name, text, item.get(), 0, kArrowAmplitude, kArrowPeriod);
                return;
            }
        }
        return;
    }
    if (target >= 10 && target <= 12) {
        // Targets 10, 11, 12 name the variants 1, 2, 0.
        const int variant = (target - 9) % 3;
        for (const auto& entity : molesAndTargets_) {
            if (entity->getKind() != Entity::kMole || entity->isDead()) {
                continue;
            }
            if (static_cast<const Mole&>(*entity).getVariant() == variant) {
                const tesk::Vector3f at = entity->getPosition();
                menu_->addWorldArrow(name, text, at, at.x < 0.0f ? 3 : 2);
                return;
            }
        }
        return;
    }
    if (target == 13 || target == 17) {
        const int subKind = target == 13 ? Shooting::kOwl : Shooting::kAshberry;
        for (const auto& entity : molesAndTargets_) {
            if (entity->getKind() == Entity::kShooting && !entity->isDead() &&
                static_cast<const Shooting&>(*entity).getSubKind() == subKind) {
                menu_->addEntityArrow(name, text, entity.get(), 2, kArrowAmplitude, kArrowPeriod);
                tesk::Vector3f screen;
                if (target == 17 && projectOnScreen(entity->getPosition(), screen)) {
                    // The ashberry stands out of a darkened screen, which follows it as it flies in.
                    startScreenEffect(screen.x, screen.y, 400.0f, 1000, entity->getPickId());
                }
                return;
            }
        }
        return;
    }
    if (target == 200 && car_) {
        // Just above the truck's roof: its models stand on z, so their height is their z extent
        // (their y extent is their length, which left the arrow over the empty road).
        tesk::Vector3f at = carHome_;
        at.z += car_->getMaxSizeZ() + 10.0f;
        menu_->addWorldArrow(name, text, at, 0);
        return;
    }
    if (target == 205 && plane_) {
        // From the field's side: the plane parks at the farm's left, where the HUD's buy buttons
        // would lie under an arrow and words coming from the window's edge.
        tesk::Vector3f at = planeHome_;
        at.x += 0.2f * plane_->getMaxSizeXY();
        menu_->addWorldArrow(name, text, at, 3);
        return;
    }
    if (target == 1000) {
        menu_->addWorldArrow(name, text, tesk::Vector3f(0.0f, 0.0f, 0.0f), 0);
        return;
    }
    if (target == 1030 || target == 1031) {
        // The shop's text stands apart from its arrow, as a note of its own name.
        menu_->addControlArrow(name, "", target, kArrowAmplitude, kArrowPeriod);
        if (!text.empty()) {
            const bool close = target == 1030;
            menu_->addControlArrow(close ? "tut2_arrow17_text" : "tut2_arrow46_text", text, target, 400,
                                   close ? 120 : 100);
        }
        return;
    }
    if (target == 1010 || target == 1011) {
        // The buy button stands out of a darkened screen.
        tesk::Rect button;
        if (menu_->findControlRect(target, button)) {
            const float width = button.right - button.left;
            startScreenEffect((button.left + button.right) / 2.0f, (button.top + button.bottom) / 2.0f,
                              5.0f * width, 1000);
        }
    }
    static constexpr int32_t kControlTargets[] = {1001, 1010, 1011, 1020, 1021, 1032,
                                                  1040, 1041, 1042, 1300, 1301, 1302};
    for (const int32_t control : kControlTargets) {
        if (control == target) {
            menu_->addControlArrow(name, text, target, kArrowAmplitude, kArrowPeriod);
            return;
        }
    }
}

bool SceneGamePlay::targetPlace(int32_t target, tesk::Vector3f& foot, float& height) const {
    const auto standing = [&foot, &height](const Entity& entity) {
        foot = entity.getPosition();
        const tesk::MOModel* model = entity.getModel();
        height = model != nullptr ? model->getMaxSize() * entity.getDrawnScale() : 0.0f;
        return true;
    };
    if (target >= 1 && target <= 7) {
        for (const auto& creature : creatures_) {
            if (creature->getType() == target && !creature->isDead()) {
                return standing(*creature);
            }
        }
        return false;
    }
    if (target >= 100 && target <= 180 && target % 5 == 0) {
        for (const auto& building : buildings_) {
            if (building->getType() >= target && building->getType() <= target + 4) {
                return standing(*building);
            }
        }
        return false;
    }
    if (PlayRules::isLessonProduct(target)) {
        for (const auto& item : items_) {
            if (item->getType() == target && !item->isDead()) {
                return standing(*item);
            }
        }
        return false;
    }
    for (const auto& entity : molesAndTargets_) {
        if (entity->isDead()) {
            continue;
        }
        if (target >= 10 && target <= 12 && entity->getKind() == Entity::kMole &&
            static_cast<const Mole&>(*entity).getVariant() == (target - 9) % 3) {
            return standing(*entity);
        }
        if ((target == 13 || target == 17) && entity->getKind() == Entity::kShooting &&
            static_cast<const Shooting&>(*entity).getSubKind() == (target == 13 ? Shooting::kOwl : Shooting::kAshberry)) {
            return standing(*entity);
        }
    }
    // The truck and the plane where a click finds them: their pick sphere round their tag.
    if (tesk::MOTag* tag = target == 200 ? carTag_ : target == 205 ? planeTag_ : nullptr) {
        tesk::Matrix4f matrix;
        tag->getMatrix(matrix);
        foot = matrix.getTranslation() - tesk::Vector3f(0.0f, 0.0f, kVehicleReach);
        height = 2.0f * kVehicleReach;
        return true;
    }
    if (target == 1000) {
        foot = tesk::Vector3f(0.0f, 0.0f, 0.0f);
        height = 0.0f;
        return true;
    }
    return false;
}

void SceneGamePlay::hideArrow(const std::string& name) {
    menu_->remove(name);
}

bool SceneGamePlay::isArrowShown(const std::string& name) {
    return menu_->hasNotification(name);
}

void SceneGamePlay::hideAllArrows() {
    stopScreenEffect();
    menu_->clearNotifications();
}

bool SceneGamePlay::projectOnScreen(const tesk::Vector3f& point, tesk::Vector3f& screen) const {
    tesk::Renderer* device = renderer();
    if (device == nullptr) {
        return false;
    }
    // The scene's camera as the farm is drawn and picked: an update may come after the HUD's
    // drawing left its own matrices behind.
    device->applyCamera();
    const tesk::Matrix4f world;
    device->project(point, screen, &world, nullptr, nullptr);
    return true;
}

void SceneGamePlay::keepScreenEffectOnTarget() {
    if (screenEffectFollows_ == 0) {
        return;
    }
    for (const auto& entity : molesAndTargets_) {
        tesk::Vector3f screen;
        if (entity->getPickId() == screenEffectFollows_ && !entity->isDead() &&
            projectOnScreen(entity->getPosition(), screen)) {
            screenEffectPoint_ = tesk::Vector3f(screen.x, screen.y, 0.0f);
            return;
        }
    }
}

void SceneGamePlay::startScreenEffect(float x, float y, float scale, int32_t durationMs, uint32_t followPickId) {
    screenEffectState_ = 1;
    screenEffectFollows_ = followPickId;
    screenEffectPoint_ = tesk::Vector3f(x, y, 0.0f);
    screenEffectScale_ = scale;
    screenEffectDuration_ = durationMs;
}

void SceneGamePlay::stopScreenEffect() {
    // A lesson asks again every frame of its step: a fade already under way goes on to its end
    // instead of starting over, which held the dim over the farm until the step changed.
    if (screenEffectState_ != 0 && screenEffectState_ < 6) {
        screenEffectDuration_ = 1000;
        screenEffectState_ = 6;
    }
}

void SceneGamePlay::onTutorialEnded() {
    tutorialRunning_ = false;
}

void SceneGamePlay::forceProduce(int32_t creatureType) {
    if (!isCreatureType(creatureType)) {
        return;
    }
    for (const auto& creature : creatures_) {
        if (creature->getType() == creatureType) {
            creature->dropProduct();
            return;
        }
    }
}

void SceneGamePlay::spawnMoleThief(int32_t creatureType, int32_t moleKind) {
    forceProduce(creatureType);
    if (Mole* mole = spawnMoleOnFirstItem(moleKind)) {
        // The lessons wait for the player's hits on this mole and nothing else: a thief that left
        // with its product after the usual stay would leave them waiting for ever.
        mole->setStay(std::numeric_limits<uint32_t>::max());
    }
}

void SceneGamePlay::spawnOwl() {
    static constexpr const char* kPaths[] = {nullptr, "game_grand_farm_owl_path", "game_player_farm_owl_path",
                                             "game_village_owl_path"};
    if (location_ == kLocationTown) {
        return;
    }
    auto owl = std::make_unique<Shooting>(Shooting::kOwl, kPaths[location_]);
    owl->setPickId(true, nextPickId());
    owl->startLanding(kTargetStart, kTargetPerch);
    molesAndTargets_.push_back(std::move(owl));
}

void SceneGamePlay::spawnAshberry() {
    auto ashberry = std::make_unique<Shooting>(Shooting::kAshberry);
    ashberry->setPickId(true, nextPickId());
    ashberry->setPosition(kAshberryRest.x, kAshberryRest.y, kAshberryRest.z);
    // Flying in, it leads the player's eye to where it rests.
    ashberry->flyInFrom(kAshberryStart);
    molesAndTargets_.push_back(std::move(ashberry));
}

void SceneGamePlay::spawnBear() {
    // Its lesson says "A bear!" in the same frame, while the world stands still: the bear stands
    // on the field at once instead of hanging in the air above it until the text closes.
    if (Creature* bear = addCreature(kBearType); bear != nullptr && bear->getAction() == Creature::kFall) {
        bear->standOnGround();
    }
}

void SceneGamePlay::extendMedalTimes(int32_t milliseconds) {
    setGoldTime(getGoldTime() + milliseconds);
    setSilverTime(getSilverTime() + milliseconds);
}

void SceneGamePlay::plantGrass(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const tesk::Vector3f point = getRandomPoint();
        clickGround(point.x, point.y, point.z);
    }
}

void SceneGamePlay::collectItems(int32_t itemType) {
    std::vector<Item*> matching;
    for (const auto& item : items_) {
        if (item->getType() == itemType) {
            matching.push_back(item.get());
        }
    }
    for (Item* item : matching) {
        collectItem(*item);
    }
}

void SceneGamePlay::buyBuildingById(int32_t code) {
    for (int slot = 1; slot <= 10; ++slot) {
        const ProfileManager::FarmSlotRecord& record = profile().getFarmSlotRecord(slot);
        for (int i = 0; i < record.count && i < ProfileManager::kFarmSlotCodes; ++i) {
            if (record.codes[i] == code) {
                buyBuilding(slot, code);
                return;
            }
        }
    }
}

void SceneGamePlay::upgradeBuildingById(int32_t code) {
    for (int slot = 1; slot <= 10; ++slot) {
        const ProfileManager::FarmSlotRecord& record = profile().getFarmSlotRecord(slot);
        for (int i = 0; i < record.count && i < ProfileManager::kFarmSlotCodes; ++i) {
            if (record.codes[i] == code) {
                buyBuilding(slot, code + 1);
                return;
            }
        }
    }
}

void SceneGamePlay::openShop(int32_t mode) {
    switch (mode) {
        case 0:
            setStatus(GAME_STATUS_SHOP_STORAGE);
            break;
        case 1:
            profile().clearTransportLoad(ProfileManager::kTruck);
            setStatus(GAME_STATUS_SHOP_SELL);
            triggers_.fireEvent(GameTriggers::kEventShopAndTransport, 0, tesk::Variable(0));
            break;
        case 2:
            profile().clearTransportLoad(ProfileManager::kPlane);
            setStatus(GAME_STATUS_SHOP_BUY);
            triggers_.fireEvent(GameTriggers::kEventShopAndTransport, 1, tesk::Variable(0));
            break;
        default:
            break;
    }
}

void SceneGamePlay::clickBuilding(int32_t code) {
    for (const auto& building : buildings_) {
        if (building->getType() == code) {
            // As the player's click: the game hears of it, so that a step waiting for the click
            // goes on. The well earns no combo point.
            const bool well = code >= 100 && code <= 104;
            handleProduction(*building, building->startProduction(), !well);
            return;
        }
    }
}

void SceneGamePlay::completeProduction(int32_t code) {
    for (const auto& building : buildings_) {
        if (building->getType() == code) {
            building->completeProduction();
            return;
        }
    }
}

void SceneGamePlay::loadTransport(int32_t kind, int32_t itemType, int32_t count) {
    if (count == 0) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        profile().addTransportLoad(kind, itemType);
    }
    menu_->fillShopLists();
}

void SceneGamePlay::sendTransport(int32_t kind) {
    // As the shop's send button: the open shop of that transport closes as the load leaves, so
    // that the close and its sent event follow as they do for the player.
    const GameStatus status = getStatus();
    const bool lessonOverShop = (status == GAME_STATUS_TUTORIAL_DIALOG || status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ) &&
                                menu_->isShopShown();
    if (!profile().isTransportEmpty(kind) &&
        (status == (kind == ProfileManager::kTruck ? GAME_STATUS_SHOP_SELL : GAME_STATUS_SHOP_BUY) || lessonOverShop)) {
        setStatus(kind == ProfileManager::kTruck ? GAME_STATUS_SHOP_SELL_CLOSE : GAME_STATUS_SHOP_BUY_CLOSE);
    }
    profile().sendTransport(kind);
}

// Hits as the player's: each one counts and is heard (trigger event 4), as the steps expect.
void SceneGamePlay::hitMoles() {
    for (const auto& entity : molesAndTargets_) {
        if (isHittableMole(*entity)) {
            hitEntity(*entity);
        }
    }
}

void SceneGamePlay::driveOffMoles() {
    for (const auto& entity : molesAndTargets_) {
        for (int32_t hit = 0; hit < kMoleDriveOffHits && isHittableMole(*entity); ++hit) {
            hitEntity(*entity);
        }
    }
}

void SceneGamePlay::hitShootingTargets() {
    for (const auto& entity : molesAndTargets_) {
        if (entity->getKind() != Entity::kMole) {
            entity->click();
        }
    }
}

void SceneGamePlay::catchBears() {
    for (const auto& creature : creatures_) {
        if (creature->getType() == kBearType) {
            for (int32_t click = 0; click < kBearCatchClicks; ++click) {
                creature->click();
            }
        }
    }
}

void SceneGamePlay::selectShopItem(int32_t uid) {
    menu_->selectShopItem(uid);
}

void SceneGamePlay::addNotification(const std::string& name, const std::string& text, int32_t icon) {
    menu_->addItemHint(name, text, icon);
}

void SceneGamePlay::lockCamera(bool locked) {
    cameraLockOwner_ = 2;
    setCameraLock(locked);
}

void SceneGamePlay::requestCameraLock(bool locked) {
    if (!locked && cameraLockOwner_ == 2) {
        return;
    }
    if (locked) {
        cameraLockOwner_ = 1;
    }
    setCameraLock(locked);
}

}  // namespace vek
