// The play scene's purchases: animals, buildings and transport upgrades, and the placement of
// new animals on the field.
#include "core/Log.h"
#include "core/Variable.h"
#include "hud/GameMenu.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/ProfileManager.h"
#include "resource/MOModel.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

constexpr int kReasonAnimal = 0;
constexpr int kReasonBuilding = 1;
constexpr int kReasonTransport = 2;
constexpr int kIdealFarmCollection = 11;
constexpr int kPlacementTries = 13;
constexpr float kAppearanceHeight = 768.0f;

// The tutorial lock that gates buying an animal type; 0 for none.
int32_t animalLock(int32_t type) {
    switch (type) {
    case Creature::kChicken: return 5;
    case Creature::kCow: return 7;
    case Creature::kDog: return 8;
    case Creature::kPig: return 6;
    case Creature::kCat: return 9;
    case Creature::kSheep: return 10;
    default: return 0;
    }
}

}  // namespace

// A name the bank does not know is passed over in silence.
void SceneGamePlay::playSound(const char* name) {
    if (tesk::Sound* sound = sounds().getSound(name); sound != nullptr) {
        sound->play();
    }
}

void SceneGamePlay::buyAnimal(int32_t type) {
    const int32_t lock = animalLock(type);
    if (lock != 0 && isLocked(lock)) {
        return;
    }
    int price = profile().getPrice(type);
    float halved = 0.0f;
    if ((type == Creature::kChicken || type == Creature::kPig) && findGlobalEvent("BONUS_DOLLI", halved)) {
        // Integer division drops the remainder, so a price of 75 becomes 37.
        price /= 2;
    }
    // Money comes first, and the animal is created only after the payment went through. During the
    // tutorial a refusal brings no notice.
    if (profile().addMoney(-price, kReasonAnimal, type)) {
        placeCreature(std::make_unique<Creature>(type));
        triggers_.fireEvent(21, type, tesk::Variable(int32_t{1}));
    } else if (!profile().isTutorialActive()) {
        notifyRefusal(kRefusalMoney);
    }
}

void SceneGamePlay::buyBuilding(int32_t slot, int32_t code) {
    // A code divisible by five names a block without a level and is moved to the first level: 110
    // becomes 111. From here on the level is 1 to 4.
    if (code % 5 == 0) {
        ++code;
    }
    const int32_t lock = code == 111 || code == 112 ? 18 : 17;
    if (isLocked(lock)) {
        return;
    }
    int price = profile().getPrice(code);
    // The collection is consumed after the lock check, so a locked purchase does not waste it. The
    // price of 0 then skips the payment.
    if (profile().isCollectionActive(kIdealFarmCollection)) {
        profile().consumeIdealFarmCollection();
        price = 0;
    }
    if (price != 0 && !profile().addMoney(-price, kReasonBuilding, code)) {
        if (!profile().isTutorialActive()) {
            notifyRefusal(kRefusalMoney);
        }
        return;
    }
    const int32_t block = code - code % 5;
    const int32_t level = code % 5;
    // Storage and well levels are also kept in the profile, where the notices and the watering
    // read them, so they must change along with the slot.
    if (block == 105) {
        profile().setStorageLevel(level);
    } else if (block == 100) {
        profile().accounts().setWellLevel(level);
    }
    profile().setSlotBuilding(slot, code);
    Building* standing = nullptr;
    for (const std::unique_ptr<Building>& building : buildings_) {
        if (building->getFarmSlot() == slot) {
            standing = building.get();
            break;
        }
    }
    // With no building object in the slot, the purchase stands in the profile, but there is no
    // sound and no event.
    if (standing == nullptr) {
        updateBuildingLabels();
        return;
    }
    playSound(level == 1 ? "sfx_building" : "sfx_building_ok");
    triggers_.fireEvent(1, code, tesk::Variable(int32_t{1}));
    const int32_t standingBlock = standing->getType() - standing->getType() % 5;
    // Worked out before setType below overwrites the old type: 2 for a building site, 1 for
    // replacing a different block, 0 for a new level of the same one.
    const int32_t kind = standing->getSiteFlag() ? 2 : (standingBlock != block ? 1 : 0);
    triggers_.fireEvent(13, kind, tesk::Variable(static_cast<int32_t>(code)));
    // The type passed is the block's first code and the level goes separately: code 113 becomes
    // type 111 with level 3.
    standing->setType(block + 1, level);
    updateBuildingLabels();
}

void SceneGamePlay::upgradeTransport(int32_t kind, int32_t code) {
    if (!profile().addMoney(-profile().getPrice(code), kReasonTransport, code)) {
        if (!profile().isTutorialActive()) {
            notifyRefusal(kRefusalMoney);
        }
        return;
    }
    // Each vehicle has its own code base: 203 is car level 3, and 207 is plane level 2.
    profile().setTransportLevel(kind, kind == 1 ? code - 200 : code - 205);
    playSound("sfx_building_ok");
    const size_t index = kind == 1 ? 0 : 1;
    tesk::MOModel* vehicle = kind == 1 ? car_.get() : plane_.get();
    // The upgrade flag is set only when both the model and its effect exist; the new level, the
    // sound and the event do not depend on them.
    if (vehicle != nullptr && upgradeEffects_[index] != nullptr) {
        upgradeEffects_[index]->setLoop(false);
        upgradeEffects_[index]->play("process");
        (kind == 1 ? carUpgrade_ : planeUpgrade_) = true;
    }
    triggers_.fireEvent(15, 0, tesk::Variable(0));
    updateBuildingLabels();
}

// Takes ownership and returns a plain pointer that is good as long as creatures_ holds the animal.
// creatureView_ lists the same objects, so the two must change together.
Creature* SceneGamePlay::placeCreature(std::unique_ptr<Creature> animal) {
    Creature* creature = animal.get();
    creature->init(this);
    const float radius = creature->getModel() != nullptr ? creature->getModel()->getMaxSizeXY() : 0.0f;
    tesk::Vector3f point;
    // A spot is tested at ground level, and only a free one lifts the animal by 768 and starts the
    // fall. If all 13 tries collide, it stays on the ground at the last point. The new animal is
    // not in creatureView_ yet, so it cannot collide with itself.
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        point = getRandomPoint();
        creature->setPosition(point.x, point.y, point.z);
        if (creature->findCollidingCreature(creatureView_, point, radius) == nullptr) {
            creature->setPosition(point.x, point.y, point.z + kAppearanceHeight);
            creature->setAction(Creature::kFall);
            break;
        }
    }
    creature->playAnimation("appearance");
    const int32_t type = creature->getType();
    // Bears are clickable and counted by the scene; other animals count as the player's stock
    // instead.
    if (type == Creature::kBear) {
        creature->setPickId(true, nextPickId());
        ++bearsOnField_;
        ++bearsSpawned_;
    } else {
        profile().addItem(type);
    }
    creatures_.push_back(std::move(animal));
    creatureView_.push_back(creature);
    // Sent after addItem, so the count already includes a newly bought animal.
    triggers_.fireEvent(1, type, tesk::Variable(static_cast<int32_t>(profile().getItemCount(type))));
    return creature;
}

}  // namespace vek
