/*
 * Plays a level to its end through clicks alone, choosing one action at a time. play() runs the
 * frames and calls act() at the wanted pace; act() first answers lessons, shops and panels, then
 * bears, moles and products, and only then weighs the slower chores against a FarmDemand built
 * from look(). The first chore that clicks ends the turn, so their order is their priority. A
 * trade spans several turns: orderByPlane() or sellByTruck() opens the shop and leaves a plan in
 * shop_, which continueShop() works off click by click. Clicks go through the lesson follower,
 * whose frames are added to frames_, the clock behind the waits here.
 */
#include "support/LevelPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/Rect.h"
#include "gui/Container.h"
#include "gui/CheckButton.h"
#include "gui/Control.h"
#include "hud/GameMenu.h"
#include "level/GameStatus.h"
#include "level/GameTutorial.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/ProfileManager.h"
#include "model/Shooting.h"
#include "model/TypeCodes.h"
#include "screens/CollectionsMenu.h"

namespace vek::test {

namespace {

// Transport numbers, as the profile and the transport boards' slots use them. The pick ids below
// have the same values but name what is clicked on the farm.
constexpr int kTruck = 1;
constexpr int kPlane = 2;
constexpr int kCarPickId = 1;
constexpr int kPlanePickId = 2;
// Types 326 to 328 are collected however little room the storage has left.
constexpr int32_t kFirstTreat = 326;
constexpr int32_t kLastTreat = 328;
// A thing the pointer could not reach is left alone for this many frames.
constexpr int kUnreachableFrames = 100;
// The truck does not wait for a fuller load longer than this.
constexpr int kLongestWaitFrames = 600;
// Beyond this many animals the field is crowded.
constexpr int kCrowd = 12;
// What a player keeps in hand for the well's fee and the like.
constexpr int32_t kPocketMoney = 30;
// An upgrade or another animal is worth it when this many pieces are still wanted of each.
constexpr int32_t kWorthMore = 6;
// Animals of a kind bought for the coins their products fetch.
constexpr int32_t kPayingLayers = 4;
// A bear is clicked as a player clicks it: a second after it lands at the earliest, and then
// a click every 0.75 s (the frames are 50 ms).
constexpr int kBearReactionFrames = 20;
constexpr int kBearClickFrames = 15;

// Ties an animal to its HUD button and its product. A product of 0 means it lays nothing, so it is
// bought only when the goals ask for it.
struct Animal {
    int32_t type;
    const char* button;
    int32_t product;
};
// What the HUD's buy buttons sell and what the animal lays, as its hint shows.
constexpr Animal kAnimals[] = {
    {Creature::kChicken, "buy-chicken", 301}, {Creature::kCow, "buy-cow", 303}, {Creature::kPig, "buy-pig", 309},
    {Creature::kSheep, "buy-sheep", 305},     {Creature::kDog, "buy-dog", 0},   {Creature::kCat, "buy-cat", 0},
};
// What the plane's shop offers, when the level opens it.
constexpr int32_t kPlaneGoods[] = {308, 313, 318, 320, 322};

bool isShop(GameStatus status) {
    return status == GAME_STATUS_SHOP_SELL || status == GAME_STATUS_SHOP_BUY || status == GAME_STATUS_SHOP_STORAGE;
}

// Codes come in blocks of five: 123 gives 123 - 3 = 120, the first code of its block.
int32_t blockOf(int32_t code) {
    return code - code % 5;
}

// The product of a building, a site or a board's code, as its hint shows it.
int32_t productOf(int32_t code) {
    return GameMenu::buildingProduct(blockOf(code) + 1);
}

// The animals that lay and eat grass.
bool layerOf(int32_t type) {
    return type == Creature::kChicken || type == Creature::kCow || type == Creature::kPig || type == Creature::kSheep;
}

// Grass shares the scene's item list with the products, so it has to be sorted out here.
bool lying(const Item& item) {
    return !item.isDead() && !item.isGrass() && item.isPickable() && !item.isHeld() &&
           item.getState() == Item::kLying;
}

}  // namespace

LevelPlayer::LevelPlayer(SceneGamePlay& scene, tesk::Renderer& renderer, std::function<void()> frame)
    : scene_(scene),
      profile_(scene.getProfile()),
      lessons_(scene, renderer,
               [this] {
                   // Frames run while aiming are counted like those of play(); otherwise the waits
                   // for bears, sales and unreachable things would lag behind the game.
                   ++frames_;
                   frame_();
               }),
      frame_(std::move(frame)) {}

// Returns whether the level is finished. The limit counts from the current frame, so play() can be
// called again to go on. It is tested only between turns, and act() may run frames of its own, so
// the count can pass the limit a little.
bool LevelPlayer::play(int pace, int frames) {
    // Starting at the pace lets the player act in the first frame.
    int idle = pace;
    const int end = frames_ + frames;
    while (frames_ < end && !scene_.isLevelFinished()) {
        // Only a turn that did something resets the wait. After an idle turn act() is tried again
        // in the next frame, so with a pace of 20 the player pauses 20 frames after a click but
        // none after finding nothing to do.
        if (++idle >= pace && act()) {
            idle = 0;
        }
        ++frames_;
        frame_();
    }
    return scene_.isLevelFinished();
}

// Notes the action even when the click failed, so that lastAction_ tells what was last tried, and
// passes the flag on so that callers can return it directly.
bool LevelPlayer::done(const char* action, bool clicked) {
    lastAction_ = action;
    return clicked;
}

// True means that the turn was used, which includes waiting beside a bear; false lets play() ask
// again in the next frame.
bool LevelPlayer::act() {
    const GameStatus status = scene_.getStatus();
    if (scene_.isLevelFinished()) {
        return done("nothing: the level is over", false);
    }
    // Lessons, the goals' screen and every text with a next button go the lessons' way.
    const GameTutorial* tutorial = scene_.getTutorial();
    if ((tutorial != nullptr && tutorial->isActive()) || status == GAME_STATUS_GOALS_SCREEN ||
        status == GAME_STATUS_TUTORIAL_DIALOG) {
        // The turn ends here even when the lesson has nothing to click, so no farm chore gets in
        // the way of an active tutorial.
        const bool acted = lessons_.act();
        lastAction_ = lessons_.lastAction();
        return acted;
    }
    if (isShop(status)) {
        return continueShop();
    }
    // The showcase of complete collections at the level's start: on with the level.
    if (status == GAME_STATUS_COLLECTIONS_SCREEN) {
        auto* collections = dynamic_cast<CollectionsMenu*>(scene_.getMenu()->getCollections());
        return done("the showcase's close",
                    collections != nullptr &&
                        lessons_.clickControl(collections->find("collections-slots", "collections-slots-close")));
    }
    // The goals looked at in play (a click that met the goals' panel): back to the farm.
    if (status == GAME_STATUS_GOALS_PAUSE) {
        return done("the goals' continue", lessons_.clickControl(scene_.getMenu()->hud("goals-button-continue")));
    }
    if (status != GAME_STATUS_PLAY) {
        return done("nothing: not in play", false);
    }
    for (const Animal& animal : kAnimals) {
        // Holds the largest herd seen so far: after 4 chickens it stays at 4 when 3 have died.
        // animalsWanted() uses the difference to replace losses.
        int32_t& herd = herd_[animal.type];
        herd = std::max(herd, animalsOf(animal.type));
    }
    // These come before the demand is worked out, as they do not depend on it.
    if (catchBear() || hitMole() || collectProduct()) {
        return true;
    }
    const FarmDemand demand(look());
    // Evaluation stops at the first chore that returns true. The closing done() only sets the text
    // and gives false.
    return startProduction(demand) || keepGrass() || buyForGoals(demand) || orderByPlane(demand) ||
           sellByTruck(demand) || upgrade(demand) || buyProducers(demand) || shootTarget() ||
           done("nothing: the farm is at work", false);
}

// Takes a snapshot for FarmDemand: goals, coins, stock, pieces on their way and the recipes known
// on this level. Nothing is clicked and no frame runs, so its numbers belong to a single moment.
FarmView LevelPlayer::look() const {
    FarmView view;
    view.goals = profile_.getGoals();
    view.money = profile_.getMoney();
    for (int32_t uid = kUidFirstProduct; uid <= kUidLastProduct; ++uid) {
        if (const int32_t count = profile_.getItemCount(uid); count > 0) {
            view.stock[uid] = count;
        }
    }
    view.stock[kUidBear] = profile_.getItemCount(kUidBear);
    for (const auto& item : scene_.getItems()) {
        if (!item->isDead() && !item->isGrass() && item->getState() != Item::kPickedUp &&
            item->getState() != Item::kCollected && item->getState() != Item::kVanishing) {
            ++view.coming[item->getType()];
        }
    }
    // Files the one or two ingredients under the product. Codes whose product is outside the
    // product range, such as buildings that make nothing, add no recipe.
    const auto addRecipe = [&view](int32_t code) {
        const int32_t product = productOf(code);
        if (product >= kUidFirstProduct && product <= kUidLastProduct) {
            const int32_t block = blockOf(code) + 1;
            view.recipes[product] = {GameMenu::buildingIngredient(block), GameMenu::buildingSecondIngredient(block)};
        }
    };
    for (const auto& building : scene_.getBuildings()) {
        addRecipe(building->getType());
        if (building->isWorking()) {
            view.coming[building->getOutput()] += building->getBatch();
        }
        // Added beside the running batch, not instead of it: a batch of 2 with 1 drop still
        // waiting counts as 3 pieces to come.
        if (building->getPendingDrops() > 0) {
            view.coming[building->getOutput()] += building->getPendingDrops();
        }
    }
    // Boards add the recipes of buildings that do not stand yet, so the demand can also reach
    // goods the farm cannot make so far.
    for (const GameMenu::WorldItem& board : scene_.getMenu()->worldItems()) {
        if (board.type == GameMenu::kBoardReplace || board.type == GameMenu::kBoardReplace2) {
            addRecipe(board.uid);
        }
    }
    // While the plane is away its load counts as coming, which keeps the same goods from being
    // ordered twice.
    if (!profile_.isTransportReady(kPlane)) {
        for (const TransportLoadLine& line : profile_.getTransportLoad(kPlane)) {
            view.coming[line.uid] += line.count;
        }
    }
    return view;
}

// Wraps the follower's click with a pause after a failure. A search for a covered thing can use up
// many frames, so an id that failed at frame 500 is passed over until frame 600 and other work
// gets its turn.
bool LevelPlayer::clickThing(int32_t pickId) {
    const auto skipped = unreachable_.find(pickId);
    if (skipped != unreachable_.end() && skipped->second > frames_) {
        return false;
    }
    if (lessons_.clickThing(pickId)) {
        return true;
    }
    // Counted from the end of the failed search, since frames_ has moved on during it.
    unreachable_[pickId] = frames_ + kUnreachableFrames;
    return false;
}

bool LevelPlayer::clickFirst(const std::vector<int32_t>& pickIds, const char* action) {
    // Ids, not entities: the frames the pointer rests may remove what it was going for.
    for (const int32_t id : pickIds) {
        if (clickThing(id)) {
            return done(action, true);
        }
    }
    return false;
}

bool LevelPlayer::catchBear() {
    std::vector<int32_t> bears;
    for (const Creature* creature : scene_.getCreatures()) {
        if (creature->getType() != Creature::kBear || creature->isDead() ||
            creature->getAction() == Creature::kFall) {
            continue;
        }
        // A bear on the ground is noticed a moment after it lands.
        const auto id = static_cast<int32_t>(creature->getPickId());
        // try_emplace keeps the first entry: a bear first seen on the ground at frame 200 may be
        // clicked from frame 220 on, however often it is seen in between.
        const int noticed = bearsNoticed_.try_emplace(id, frames_ + kBearReactionFrames).first->second;
        // A boxed bear goes into the storage only when it has room.
        if (noticed <= frames_ && creature->getAction() != Creature::kCarry &&
            (creature->getBoxStage() < 8 || profile_.getFreeStorage() >= profile_.getStorageSize(kUidBear))) {
            bears.push_back(id);
        }
    }
    if (bears.empty()) {
        return false;
    }
    // Between clicks the player stays with the bear: a box left alone falls apart.
    if (frames_ < nextBearClick_) {
        // Reported as a used turn so that no other chore starts. It also restarts the pace: at a
        // pace of 10, a click that ends at frame 100 allows the next from 115, the turn at 110
        // only waits, and the click comes at 120.
        return done("a bear, between clicks", true);
    }
    if (!clickFirst(bears, "a bear")) {
        return false;
    }
    // Set only after a click that landed. When no bear can be reached, the turn passes on to the
    // other chores instead.
    nextBearClick_ = frames_ + kBearClickFrames;
    return true;
}

bool LevelPlayer::hitMole() {
    std::vector<int32_t> moles;
    for (const auto& entity : scene_.getMolesAndTargets()) {
        const auto* mole = dynamic_cast<const Mole*>(entity.get());
        // A mole still in its hole (waiting for a product in flight) is not there to hit yet.
        if (mole != nullptr && !mole->isDead() && mole->getState() != Mole::kSpawned && mole->isHittable() &&
            mole->getHitsLeft() > 0) {
            moles.push_back(static_cast<int32_t>(mole->getPickId()));
        }
    }
    return clickFirst(moles, "a mole");
}

bool LevelPlayer::storageHasRoom(int32_t uid) const {
    return (uid >= kFirstTreat && uid <= kLastTreat) || profile_.getFreeStorage() >= profile_.getStorageSize(uid);
}

// Room is checked for one piece at a time, which is enough because at most one is clicked in a
// turn.
bool LevelPlayer::collectProduct() {
    std::vector<const Item*> products;
    for (const auto& item : scene_.getItems()) {
        if (lying(*item) && storageHasRoom(item->getType())) {
            products.push_back(item.get());
        }
    }
    // The oldest first: it spoils first.
    std::stable_sort(products.begin(), products.end(),
                     [](const Item* a, const Item* b) { return a->getAge() > b->getAge(); });
    // The item pointers are turned into ids before anything is clicked, as clicking runs frames in
    // which items may be removed.
    std::vector<int32_t> ids;
    for (const Item* product : products) {
        ids.push_back(static_cast<int32_t>(product->getPickId()));
    }
    return clickFirst(ids, "a product");
}

// Starts the first idle building that has its ingredients in stock and whose output is needed or
// pays. When a click fails, the search goes on with the next building.
bool LevelPlayer::startProduction(const FarmDemand& demand) {
    const bool coinsWantedNow = coinsWanted(demand) > 0;
    for (const auto& building : scene_.getBuildings()) {
        const int32_t output = building->getOutput();
        if (building->getSiteFlag() || building->isWorking() || building->isUpgradePending() ||
            output < kUidFirstProduct || output > kUidLastProduct) {
            continue;
        }
        const int32_t first = building->getInput1();
        const int32_t second = building->getInput2();
        // A second input of 0 means that the recipe has only one ingredient.
        if (profile_.getItemCount(first) == 0 || (second != 0 && profile_.getItemCount(second) == 0)) {
            continue;
        }
        // Wanted, or, while coins are wanted, worth more than what goes into it.
        const bool wanted = demand.need(output) > 0;
        // Ingredients must be surplus, so that goods needed elsewhere are not used up for coins.
        // With ingredients priced 20 and 10, an output at 50 is worth making and one at 30 is not.
        const bool worthMore = coinsWantedNow && demand.surplus(first) > 0 &&
                               (second == 0 || demand.surplus(second) > 0) &&
                               profile_.getPrice(output) > profile_.getPrice(first) + profile_.getPrice(second);
        if ((wanted || worthMore) && clickThing(static_cast<int32_t>(building->getPickId()))) {
            return done("a building at work", true);
        }
    }
    return false;
}

int32_t LevelPlayer::animalsOf(int32_t type) const {
    int32_t count = 0;
    for (const Creature* creature : scene_.getCreatures()) {
        count += !creature->isDead() && creature->getType() == type ? 1 : 0;
    }
    return count;
}

int32_t LevelPlayer::animalsWanted(const FarmDemand& demand, int32_t type) const {
    // The goals' own, and, while what they lay is wanted, one when none lays it and those of the
    // herd that died: a starved herd left as it is would leave the goals to its last animals.
    int32_t wanted = demand.animalsLeft(type);
    for (const Animal& animal : kAnimals) {
        if (animal.type == type && animal.product != 0 && demand.need(animal.product) > 0) {
            const auto herd = herd_.find(type);
            const int32_t kept = herd != herd_.end() ? herd->second : 0;
            // The largest of the three counts, not their sum. With 4 animals at the peak, 1 alive
            // and no goal for the kind, the result is max(0, 0, 3) = 3; a kind never owned gives
            // 1.
            wanted = std::max({wanted, animalsOf(type) == 0 ? 1 : 0, kept - animalsOf(type)});
        }
    }
    return wanted;
}

// Counts only living grass eaters, so dogs, cats and bears do not raise the amount of grass to
// keep.
int32_t LevelPlayer::farmAnimals() const {
    int32_t count = 0;
    for (const Creature* creature : scene_.getCreatures()) {
        count += !creature->isDead() && layerOf(creature->getType()) ? 1 : 0;
    }
    return count;
}

// Null while only the building site is there; keepGrass() checks for that.
Building* LevelPlayer::wellOf() const {
    for (const auto& building : scene_.getBuildings()) {
        if (blockOf(building->getType()) == kUidWellSite && !building->getSiteFlag()) {
            return building.get();
        }
    }
    return nullptr;
}

// Aims at one patch of grass for each grazing animal. It plants when water or coins allow it, and
// otherwise sets the well to work.
bool LevelPlayer::keepGrass() {
    const int32_t animals = farmAnimals();
    if (animals == 0 || scene_.getGrassCount() >= animals) {
        return false;
    }
    // From well level 4 on, planting depends on having at least 2 coins instead of on water in
    // stock.
    const bool paidPlanting = profile_.getWellLevel() >= 4;
    if (paidPlanting ? profile_.getMoney() >= 2 : profile_.getItemCount(kUidWater) > 0) {
        // Beside the animal farthest from any grass: animals crowding one patch block each other.
        tesk::Vector3f spot;
        // Below any real distance, so the first grazing animal is taken even when it stands right
        // on grass.
        float farthest = -1.0f;
        for (const Creature* creature : scene_.getCreatures()) {
            if (creature->isDead() || !layerOf(creature->getType())) {
                continue;
            }
            // Also the upper limit: animals with no grass within this radius tie, and the first of
            // them is kept.
            float nearest = SceneGamePlay::kSearchRadius;
            for (const auto& item : scene_.getItems()) {
                // Grass being eaten does not count, as it will soon be gone.
                if (item->isGrass() && !item->isBeingEaten() && !item->isDead()) {
                    nearest = std::min(nearest, tesk::Vector3f::distance(item->getPosition(), creature->getPosition()));
                }
            }
            if (nearest > farthest) {
                farthest = nearest;
                spot = creature->getPosition();
            }
        }
        const tesk::Rect field = scene_.getFieldRect();
        constexpr float kMargin = 80.0f;
        // Keeps the click 80 units inside the field: with the left edge at 0, an animal at x = 30
        // gives a spot at x = 80.
        spot = tesk::Vector3f(std::clamp(spot.x, field.left + kMargin, field.right - kMargin),
                              std::clamp(spot.y, field.top + kMargin, field.bottom - kMargin), 0.0f);
        return done("grass", lessons_.clickGround(spot));
    }
    Building* well = wellOf();
    // Reached when planting is not possible now. Short of coins at the higher well levels, there
    // is nothing to do but wait; otherwise the well must be idle and its fee in hand.
    if (paidPlanting || well == nullptr || well->isWorking() || profile_.getMoney() < well->getFee()) {
        return false;
    }
    return done("the well", clickThing(static_cast<int32_t>(well->getPickId())));
}

// Buys from a board in two clicks, its body and then the accept button that shows afterwards. The
// control names are put together from slot and code, as in building_set_3_121_confirm. False can
// also mean that the first click was made but no visible accept button followed.
bool LevelPlayer::clickBoard(int32_t slot, int32_t uid, bool transport) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%d_%d_confirm", transport ? "transport_set" : "building_set", slot, uid);
    GameMenu& menu = *scene_.getMenu();
    tesk::GUI::Control* body = menu.hud(name);
    if (body == nullptr || !body->isVisible() || !lessons_.clickControl(body)) {
        return false;
    }
    std::snprintf(name, sizeof(name), "%s_%d_%d_accept", transport ? "transport_set" : "building_set", slot, uid);
    tesk::GUI::Control* accept = menu.hud(name);
    return accept != nullptr && accept->isVisible() && lessons_.clickControl(accept);
}

// Buys at most one thing in a turn, animals before buildings. Something too dear is passed over,
// so a cheaper purchase further on can still be made.
bool LevelPlayer::buyForGoals(const FarmDemand& demand) {
    const int32_t money = profile_.getMoney();
    GameMenu& menu = *scene_.getMenu();
    for (const Animal& animal : kAnimals) {
        if (animalsWanted(demand, animal.type) > 0 && profile_.isPurchaseUnlocked(animal.type) &&
            money >= profile_.getPrice(animal.type)) {
            tesk::GUI::Control* button = menu.hud(animal.button);
            if (button != nullptr && button->isVisible()) {
                return done("an animal the goals ask for", lessons_.clickControl(button));
            }
        }
    }
    // A site, or a building nobody needs in place of one whose goods are wanted.
    for (const GameMenu::WorldItem& board : menu.worldItems()) {
        if ((board.type != GameMenu::kBoardReplace && board.type != GameMenu::kBoardReplace2) ||
            demand.need(productOf(board.uid)) == 0 || money < board.price) {
            continue;
        }
        const int32_t standing = profile_.getSlotBuilding(board.slot);
        // A site is free to build on, but a standing building whose product is still needed keeps
        // its place.
        if (!isBuildingSiteUid(standing) && demand.need(productOf(standing)) > 0) {
            continue;
        }
        if (clickBoard(board.slot, board.uid, false)) {
            return done("a building the goals ask for", true);
        }
    }
    return false;
}

// Plans a load of needed goods within the plane's room, its slots and the coins in hand, then
// opens its shop.
bool LevelPlayer::orderByPlane(const FarmDemand& demand) {
    if (!profile_.isTransportReady(kPlane)) {
        return false;
    }
    int32_t room = profile_.getTransportCapacity(kPlane);
    int32_t money = profile_.getMoney();
    std::vector<std::pair<int32_t, int32_t>> lines;
    for (const int32_t good : kPlaneGoods) {
        if (!profile_.isPurchaseUnlocked(good) ||
            static_cast<int32_t>(lines.size()) >= profile_.getTransportSlotCount(kPlane)) {
            continue;
        }
        // At least 1, as size and price are divisors below.
        const int32_t size = std::max(1, profile_.getStorageSize(good));
        const int32_t price = std::max(1, profile_.getPrice(good));
        // The tightest limit decides. With 5 needed, room 10 at size 3 and 100 coins at price 40,
        // it is min(5, 3, 2) = 2, which leaves room 4 and 20 coins for the next good.
        const int32_t pieces = std::min({demand.need(good), room / size, money / price});
        if (pieces > 0) {
            lines.emplace_back(good, pieces);
            room -= pieces * size;
            money -= pieces * price;
        }
    }
    if (lines.empty() || !clickThing(kPlanePickId)) {
        return false;
    }
    // Kept only once the click has landed, so a failed one leaves no plan behind for
    // continueShop().
    shop_ = ShopPlan{kPlane, lines, false};
    return done("the plane", true);
}

// Loads what the demand can spare when coins are wanted or the storage is filling up. The truck is
// clicked only when the load is worth the trip.
bool LevelPlayer::sellByTruck(const FarmDemand& demand) {
    if (!profile_.isTransportReady(kTruck)) {
        return false;
    }
    const int32_t capacity = profile_.getTransportCapacity(kTruck);
    // Tight means less than a fifth free: of 100 units, 19 free give 95 < 100 and count as tight,
    // while 20 do not.
    const bool tight = profile_.getFreeStorage() * 5 < profile_.getStorageCapacity() + profile_.getExtraStorageCapacity();
    const int32_t wanted = coinsWanted(demand);
    if (wanted == 0 && !tight) {
        return false;
    }
    // What nobody needs, the dearest for its room first.
    std::vector<int32_t> goods;
    for (int32_t uid = kUidFirstProduct; uid <= kUidLastProduct; ++uid) {
        goods.push_back(uid);
    }
    goods.push_back(kUidBear);
    // Compares price per unit of room by cross-multiplying, which avoids rounding. A good at 30
    // for size 2 against one at 20 for size 1 compares 30 with 40, so the second goes first.
    std::stable_sort(goods.begin(), goods.end(), [this](int32_t a, int32_t b) {
        return profile_.getPrice(a) * std::max(1, profile_.getStorageSize(b)) >
               profile_.getPrice(b) * std::max(1, profile_.getStorageSize(a));
    });
    std::vector<std::pair<int32_t, int32_t>> lines;
    int32_t room = capacity;
    int32_t value = 0;
    for (const int32_t uid : goods) {
        const int32_t size = std::max(1, profile_.getStorageSize(uid));
        // Bears are sold to the last one; of the other goods only the surplus goes.
        const int32_t spare = uid == kUidBear ? profile_.getItemCount(uid) : demand.surplus(uid);
        const int32_t pieces = std::min(spare, room / size);
        if (pieces <= 0 || static_cast<int32_t>(lines.size()) >= profile_.getTransportSlotCount(kTruck)) {
            // Goes on instead of stopping, because a smaller good further down may still fit the
            // room that is left.
            continue;
        }
        // A count of -1 stands for the whole stock, which continueShop() loads with a single click
        // instead of one for each piece.
        lines.emplace_back(uid, pieces == profile_.getItemCount(uid) ? -1 : pieces);
        room -= pieces * size;
        value += pieces * profile_.getPrice(uid);
    }
    // One reason is enough: the load covers the coins wanted, fills at least half the truck (20 of
    // 40 units), relieves a tight storage, or the last sale is more than 600 frames ago.
    const bool worthIt = value >= wanted || (capacity - room) * 2 >= capacity || tight ||
                         frames_ - lastSale_ > kLongestWaitFrames;
    // The click comes last in the condition, since it acts on the game and must not happen for a
    // load that is turned down.
    if (lines.empty() || value == 0 || !worthIt || !clickThing(kCarPickId)) {
        return false;
    }
    lastSale_ = frames_;
    shop_ = ShopPlan{kTruck, lines, false};
    return done("the truck", true);
}

// Does one step of the plan in each turn: choose the tab, add a piece or a whole stock, and at
// last send. Whatever does not fit the plan closes the shop and drops it.
bool LevelPlayer::continueShop() {
    GameMenu& menu = *scene_.getMenu();
    const GameStatus status = scene_.getStatus();
    // The storage view belongs to no transport and gives 0, so it is closed at once.
    const int32_t transport = status == GAME_STATUS_SHOP_BUY ? kPlane : status == GAME_STATUS_SHOP_SELL ? kTruck : 0;
    const auto close = [&] {
        shop_ = ShopPlan{};
        return done("the shop's close", lessons_.clickControl(menu.find("shop", "shop_window-close")));
    };
    // The shop was opened without a plan for this transport, so there is nothing to load.
    if (transport == 0 || shop_.transport != transport) {
        return close();
    }
    if (!shop_.lines.empty()) {
        // A reference, so counting down the pieces below changes the stored plan and the next turn
        // carries on from there.
        auto& [uid, pieces] = shop_.lines.front();
        // Bears are sold from the animals' tab.
        auto* tab = dynamic_cast<tesk::GUI::CheckButton*>(
            menu.find("shop", uid == kUidBear ? "button_animals" : "button_products"));
        if (transport == kTruck && tab != nullptr && tab->isVisible() && !tab->is_checked()) {
            // Switching the tab takes a turn of its own; the line stays in the plan and its row is
            // looked up in the next turn.
            return done("the shop's tab", lessons_.clickControl(tab));
        }
        char name[16];
        std::snprintf(name, sizeof(name), "item_%d", uid);
        tesk::GUI::Control* row = menu.find("shop", name);
        tesk::GUI::Control* part =
            row != nullptr && row->GetContainer() != nullptr
                ? row->GetContainer()->findControl(pieces < 0 ? "item" : "button_inc")
                : nullptr;
        if (part == nullptr) {
            // The expected row or button is not there. Closing gives up the whole plan instead of
            // trying the same line for ever.
            return close();
        }
        lessons_.clickControl(part);
        // A line of 3 pieces takes three turns and is erased after the third; a whole-stock line
        // goes after its one click.
        if (pieces < 0 || --pieces == 0) {
            shop_.lines.erase(shop_.lines.begin());
        }
        return done("a line of the load", true);
    }
    // Nothing was loaded in spite of the plan, so the shop is closed instead of sent off.
    if (profile_.isTransportEmpty(transport)) {
        return close();
    }
    shop_ = ShopPlan{};
    return done("the send button", lessons_.clickControl(menu.find("shop", "button_shop_buy")));
}

// Adds up the animals, buildings and plane goods that the demand still asks for, with pocket money
// on top if there is any such spending. Zero means that coins are free for upgrades and extra
// animals.
int32_t LevelPlayer::coinsWanted(const FarmDemand& demand) const {
    int32_t spend = 0;
    for (const Animal& animal : kAnimals) {
        spend += animalsWanted(demand, animal.type) * profile_.getPrice(animal.type);
    }
    for (const GameMenu::WorldItem& board : scene_.getMenu()->worldItems()) {
        if ((board.type == GameMenu::kBoardReplace || board.type == GameMenu::kBoardReplace2) &&
            demand.need(productOf(board.uid)) > 0) {
            spend += board.price;
        }
    }
    for (const int32_t good : kPlaneGoods) {
        spend += demand.need(good) * profile_.getPrice(good);
    }
    if (spend > 0) {
        spend += kPocketMoney;
    }
    // An open coins goal wants its coins on top of what is spent.
    const int32_t coins = demand.coinsLeft();
    // With 100 to spend, 30 pocket money and 50 in hand, 130 - 50 = 80 coins are wanted. With 200
    // still open in a coins goal, it is 200 + 130 = 330, and the coins in hand are not taken off.
    return coins > 0 ? coins + spend : std::max(0, spend - profile_.getMoney());
}

// Spends only what is left once the goals' purchases are covered and the pocket money is set
// aside.
bool LevelPlayer::upgrade(const FarmDemand& demand) {
    if (coinsWanted(demand) > 0) {
        return false;
    }
    const int32_t spare = profile_.getMoney() - kPocketMoney;
    for (const GameMenu::WorldItem& board : scene_.getMenu()->worldItems()) {
        if (board.price > spare) {
            continue;
        }
        bool worth = false;
        if (board.type == GameMenu::kBoardUpgrade) {
            const int32_t block = blockOf(board.uid);
            // Read from the code's place in its block: 123 gives 3 - 1 = 2.
            const int32_t level = board.uid % 5 - 1;
            if (block == kUidWellSite) {
                // The well is worth more when it has many animals to serve: at level 2 it takes
                // more than 6 grazing animals, and from level 3 on it is left alone.
                worth = level < 3 && farmAnimals() > 3 * level;
            } else if (block == kUidWellSite + 5) {
                // More than 70 per cent of the storage must be in use: of 100 units, 71 give 710 >
                // 700, while 70 do not.
                worth = profile_.getUsedStorage() * 10 >
                        7 * (profile_.getStorageCapacity() + profile_.getExtraStorageCapacity());
            } else {
                // A higher level needs a larger demand to justify it: 12 pieces at level 2.
                worth = demand.need(productOf(board.uid)) >= kWorthMore * level;
            }
        } else if (board.type == GameMenu::kBoardTransport && board.slot == kPlane) {
            int32_t units = 0;
            for (const int32_t good : kPlaneGoods) {
                units += demand.need(good) * profile_.getStorageSize(good);
            }
            // A bigger plane pays only when the goods still needed do not fit into one trip.
            worth = units > profile_.getTransportCapacity(kPlane);
        }
        if (worth && clickBoard(board.slot, board.uid, board.type == GameMenu::kBoardTransport)) {
            return done("an upgrade", true);
        }
    }
    return false;
}

// Adds laying animals beyond what the goals ask for, as long as the field is not crowded. It comes
// after the purchases for the goals, so those have first call on the coins.
bool LevelPlayer::buyProducers(const FarmDemand& demand) {
    if (farmAnimals() >= kCrowd) {
        return false;
    }
    const int32_t wanted = coinsWanted(demand);
    for (const Animal& animal : kAnimals) {
        const int32_t price = profile_.getPrice(animal.type);
        if (animal.product == 0 || !profile_.isPurchaseUnlocked(animal.type) ||
            profile_.getMoney() - price < kPocketMoney) {
            continue;
        }
        const int32_t layers = animalsOf(animal.type);
        // More of what is wanted when money spares it; or, while coins are wanted, an animal
        // whose products soon pay it back.
        const bool wantedMore = wanted == 0 && demand.need(animal.product) >= kWorthMore * std::max(layers, 1);
        // An animal at 100 whose product sells for 20 passes, as 100 < 6 * 20, provided more than
        // 200 coins are wanted and fewer than 4 of its kind are alive.
        const bool paysBack = wanted > 2 * price && price < kWorthMore * profile_.getPrice(animal.product) &&
                              layers < kPayingLayers;
        tesk::GUI::Control* button = scene_.getMenu()->hud(animal.button);
        if ((wantedMore || paysBack) && button != nullptr && button->isVisible()) {
            return done("another animal", lessons_.clickControl(button));
        }
    }
    return false;
}

// Comes last in act(), so targets are shot only when the farm has no other work. Those already
// shot or not open to a pick are left out, which saves a useless search across the screen.
bool LevelPlayer::shootTarget() {
    std::vector<int32_t> targets;
    for (const auto& entity : scene_.getMolesAndTargets()) {
        const auto* target = dynamic_cast<const Shooting*>(entity.get());
        if (target != nullptr && !target->isDead() && !target->isShot() && target->isPickEnabled()) {
            targets.push_back(static_cast<int32_t>(target->getPickId()));
        }
    }
    return clickFirst(targets, "a shooting target");
}

}  // namespace vek::test
