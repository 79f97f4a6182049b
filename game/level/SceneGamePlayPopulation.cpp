// What the play scene brings onto the field by itself: bears, moles that come for fresh
// products, ambient shooting targets and the animals the level script drops in on time.
#include <cmath>
#include <string>

#include "core/Random.h"
#include "core/Timer.h"
#include "core/Variable.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/ProfileManager.h"
#include "model/Shooting.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek {

namespace {

constexpr int kPeaceCollection = 6;
constexpr uint32_t kBearCheckPause = 5000;
constexpr uint32_t kTargetPause = 10000;
constexpr int kMaxTargets = 3;
// The input code has a constant of the same name with the value 12. The unnamed namespaces keep
// them apart: 12 gates clicking targets, 29 gates their appearance.
constexpr int32_t kLockTargets = 29;
constexpr int kFruitTries = 10;

uint32_t levelNow() {
    return tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
}

// The bear tier of a level index for the spacing of dropped bears.
float bearTier(int32_t index) {
    if (index >= 1 && index <= 25) {
        return 1.0f;
    }
    if (index >= 26 && index <= 50) {
        return 2.0f;
    }
    if (index >= 51 && index <= 70) {
        return 3.0f;
    }
    if (index >= 71 && index <= 90) {
        return 4.0f;
    }
    // An index outside 1 to 90 gives 0, so the reach in runDropTriggers becomes 0 and the extra
    // bears are put on the first one's spot.
    return 0.0f;
}

}  // namespace

void SceneGamePlay::spawnRandomBear() {
    ProfileManager& player = profile();
    if (player.isCollectionActive(kPeaceCollection) || !player.isPurchaseUnlocked(Creature::kBear) || !bearsEnabled_) {
        return;
    }
    const uint32_t now = levelNow();
    if (now - lastBearCheck_ < kBearCheckPause || bearChance_ <= 0.0f) {
        return;
    }
    // Stored before the roll, so a failed roll waits out the pause too. Otherwise the chance would
    // be rolled on every call, and a bear would soon be certain.
    lastBearCheck_ = now;
    if (PlayRules::chanceFires(bearChance_, *tesk::Random::getInstance())) {
        placeCreature(std::make_unique<Creature>(Creature::kBear));
    }
}

// Rolls for a mole when an item may draw one. moleCounts_ is the remaining budget per kind, and it
// is spent only once the roll has succeeded.
void SceneGamePlay::spawnMoleForItem(Item& item) {
    if (profile().isCollectionActive(kPeaceCollection) || !molesEnabled_ || moleChance_ <= 0.0f ||
        PlayRules::moleKindsLeft(moleCounts_) == 0 || tutorialRunning_) {
        return;
    }
    tesk::Random& random = *tesk::Random::getInstance();
    if (!PlayRules::chanceFires(moleChance_, random)) {
        return;
    }
    const int32_t kinds = PlayRules::moleKindsLeft(moleCounts_);
    // The draw is among the kinds that still have moles left, and moleKind turns that position
    // into the real kind. With one kind left, the position can only be 0 and nothing is drawn.
    const int32_t kind = PlayRules::moleKind(moleCounts_, kinds == 1 ? 0 : tesk::randomInt(random, 0, kinds - 1));
    lastMoleTime_ = levelNow();
    auto mole = std::make_unique<Mole>(kind);
    mole->setPickId(true, nextPickId());
    // The mole gets a plain pointer; the item remains owned by the scene's list.
    mole->attachProduct(&item);
    molesAndTargets_.push_back(std::move(mole));
    --moleCounts_[static_cast<size_t>(kind)];
    ++molesOnField_;
    ++molesSpawned_;
    triggers_.fireEvent(2, 9 + kind, tesk::Variable(int32_t{1}));
    triggers_.fireEvent(4, molesSpawned_, tesk::Variable(int32_t{0}));
}

// Places a mole of a given kind without any chance. The budget, the mole counters, lastMoleTime_
// and the events of spawnMoleForItem are left untouched, so a caller that needs them must see to
// them. Null means that no item was suitable.
Mole* SceneGamePlay::spawnMoleOnFirstItem(int32_t kind) {
    for (const std::unique_ptr<Item>& item : items_) {
        // Grass, a product on its way to the storage or in another mole's paws would leave the
        // mole with nothing to carry, and it would go at once.
        const int state = item->getState();
        if (!item->drawsMoles() || item->isDead() || item->getHolder() != nullptr ||
            (state != Item::kLying && state != Item::kDropped && state != Item::kThrown)) {
            continue;
        }
        auto mole = std::make_unique<Mole>(kind);
        mole->setPickId(true, nextPickId());
        mole->attachProduct(item.get());
        molesAndTargets_.push_back(std::move(mole));
        return static_cast<Mole*>(molesAndTargets_.back().get());
    }
    return nullptr;
}

std::unique_ptr<Shooting> SceneGamePlay::makeFruit(int32_t subKind) {
    // Has to come before the draw, whose upper bound would be -1 for an empty list.
    if (envTreeTags_.empty()) {
        return nullptr;
    }
    tesk::Random& random = *tesk::Random::getInstance();
    tesk::MOTag* treeTag = envTreeTags_[static_cast<size_t>(
        tesk::randomInt(random, 0, static_cast<int>(envTreeTags_.size()) - 1))];
    // The fruit hangs on the tree drawn at the tag.
    const int32_t tree = envTreeOfTag(treeTag->name);
    if (tree < 0 || envTrees_[static_cast<size_t>(tree)] == nullptr) {
        return nullptr;
    }
    tesk::Matrix4f placement;
    treeTag->getMatrix(placement);
    const tesk::Vector3f base = placement.getTranslation();
    tesk::Vector3f point = base;
    // Up to ten draws look for a fruit tag on the side of the tree facing the origin. If none
    // fits, the last tag found is used, and if no tag was found at all, the foot of the tree.
    for (int attempt = 0; attempt < kFruitTries; ++attempt) {
        const tesk::MOTag* fruit = envTrees_[static_cast<size_t>(tree)]->getTag(
            "tag_fruit_" + std::to_string(tesk::randomInt(random, 1, 12)));
        if (fruit == nullptr) {
            continue;
        }
        // The fruit's position is relative to its tree, so the matrix of the tree's tag carries it
        // into the field.
        point = transformPoint(fruit->position, placement);
        const float outX = point.x - base.x;
        const float outY = point.y - base.y;
        // Dot product of the way out from the trunk and the way to the origin. For a tree at (100,
        // 0), a fruit at (90, 0) gives -10 * -100 = 1000 and is taken; one at (110, 0) gives -1000
        // and is drawn again.
        if (outX * -base.x + outY * -base.y >= 0.0f) {
            break;
        }
    }
    auto target = std::make_unique<Shooting>(subKind);
    target->setPosition(point.x, point.y, point.z);
    return target;
}

void SceneGamePlay::spawnAmbientTarget() {
    if (levelIndex_ < 2 || !isLockClear(kLockTargets)) {
        return;
    }
    tesk::Random& random = *tesk::Random::getInstance();
    const uint32_t now = levelNow();
    int targets = 0;
    for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
        targets += entity->getKind() == Entity::kShooting ? 1 : 0;
    }
    // One call in four gets past the roll. Calls turned away here leave lastTargetTime_ alone, so
    // the next call may try again at once.
    if (tesk::randomInt(random, 0, 3) != 1 || targets > kMaxTargets || now - lastTargetTime_ < kTargetPause) {
        return;
    }
    // Set before the target exists, so a fruit without a tree or an owl without a path still uses
    // up the pause.
    lastTargetTime_ = now;
    int32_t subKind = tesk::randomInt(random, 0, 12);
    // Kinds 5, 6, 7 and 12 are drawn again, which leaves the other nine equally likely.
    while (subKind == 5 || subKind == 6 || subKind == 7 || subKind == 12) {
        subKind = tesk::randomInt(random, 0, 12);
    }
    std::unique_ptr<Shooting> target;
    switch (subKind) {
    case Shooting::kApple:
    case Shooting::kAshberry:
    case Shooting::kMaple:
        target = makeFruit(subKind);
        break;
    case Shooting::kOwl: {
        static const char* const kOwlPaths[] = {nullptr, "game_grand_farm_owl_path", "game_player_farm_owl_path",
                                                "game_village_owl_path"};
        // The table covers locations 0 to 3, and location 0 has no path, so no owl comes there.
        if (kOwlPaths[location_] != nullptr) {
            target = std::make_unique<Shooting>(subKind, kOwlPaths[location_]);
        }
        break;
    }
    default:
        target = std::make_unique<Shooting>(subKind);
        break;
    }
    if (target == nullptr) {
        return;
    }
    target->setPickId(true, nextPickId());
    molesAndTargets_.push_back(std::move(target));
}

void SceneGamePlay::addDropTrigger(int32_t time, int32_t type, int32_t count) {
    DropTrigger drop;
    drop.time = time;
    drop.type = type;
    drop.count = count;
    dropTriggers_.push_back(drop);
    // Built once so that its content waits in the caches.
    Creature warm(type);
}

void SceneGamePlay::runDropTriggers() {
    // Nothing is marked as fired here, so drops that fall due while the collection is active come
    // at the first call after it ends.
    if (profile().isCollectionActive(kPeaceCollection)) {
        return;
    }
    const uint32_t now = levelNow();
    for (DropTrigger& drop : dropTriggers_) {
        // The time counts from dropBaseTime_, not from the start of the clock: with a base of
        // 2000, a drop at 5000 comes once the clock reads 7000.
        if (drop.fired || now - dropBaseTime_ < static_cast<uint32_t>(drop.time)) {
            continue;
        }
        // Marked before the bear check, so a bear drop that falls due while bears are disabled is
        // used up, not put off.
        drop.fired = true;
        if (drop.type == Creature::kBear && !bearsEnabled_) {
            continue;
        }
        Creature* first = nullptr;
        for (int32_t i = 0; i < drop.count; ++i) {
            Creature* animal = placeCreature(std::make_unique<Creature>(drop.type));
            // Other animals stay where placeCreature put them; the fan below is for bears.
            if (drop.type != Creature::kBear) {
                continue;
            }
            if (first == nullptr) {
                first = animal;
                continue;
            }
            // Bears after the first stand in a fan around it.
            const tesk::Vector3f at = first->getPosition();
            tesk::Vector3f toOrigin = -at;
            toOrigin.normalize();
            // For three bears, the second and third turn by 1/5 and 2/5 of a half circle, 36 and
            // 72 degrees, from the direction towards the origin.
            const float angle = static_cast<float>(i) * 3.14159265f / static_cast<float>(drop.count + 2);
            const float size = first->getModel() != nullptr ? first->getModel()->getMaxSizeXY() : 0.0f;
            // With tier 2 and a size of 100, the distance from the first bear is 2 * 1.5 * 100 =
            // 300.
            const float reach = bearTier(levelIndex_) * 1.5f * size;
            const float x = at.x + reach * (toOrigin.x * std::cos(angle) - toOrigin.y * std::sin(angle));
            const float y = at.y + reach * (toOrigin.x * std::sin(angle) + toOrigin.y * std::cos(angle));
            const tesk::Rect field = getFieldRect();
            if (x >= field.left && x <= field.right && y >= field.top && y <= field.bottom) {
                // The height is kept because placeCreature may have raised the bear for its fall;
                // setting the ground height here would cut the fall short.
                animal->setPosition(x, y, animal->getPosition().z);
            } else {
                const tesk::Vector3f elsewhere = getRandomPoint();
                animal->setPosition(elsewhere.x, elsewhere.y, animal->getPosition().z);
            }
        }
    }
}

}  // namespace vek
