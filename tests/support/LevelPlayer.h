#pragma once
// An automated player of one level on the real play scene and HUD: a plain greedy player who
// looks at what the level shows (the goals left, the stock and the storage bar, the money, the
// buildings with their recipes, boards and prices, the well's water, the grass, what lies on the
// field, moles and bears, the truck and the plane) and does the most pressing thing, one click
// at a time, where the thing shows on the screen: a bear to box (clicked at a player's pace, a
// second after it lands and then a click every 0.75 s), a mole to hit, a product to
// collect, a building that has what it needs for something wanted, grass for hungry animals or
// water for it, an animal or a building the goals ask for, the plane for goods no farm makes,
// the truck with what nobody needs when coins are wanted or the storage is full, an upgrade
// that money spares, a shooting target. While a lesson runs it follows the lesson instead, as
// LessonFollower does, and it answers the goals' screen and every text's next button.
//
// The test owns the frames and the clock, as with LessonFollower: it hands over its frame step
// and tells lessons() of every arrow the scene shows. The scene, its HUD and the renderer must
// outlive the player.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/FarmDemand.h"
#include "support/LessonFollower.h"

namespace tesk {
class Renderer;
}

namespace vek {
class Building;
class ProfileManager;
class SceneGamePlay;
}  // namespace vek

namespace vek::test {

class LevelPlayer {
public:
    LevelPlayer(SceneGamePlay& scene, tesk::Renderer& renderer, std::function<void()> frame);

    // One thing the player does now; false when nothing needs doing (the farm is at work).
    bool act();
    // Acts at most once every `pace` frames (it may spend frames resting the pointer) until the
    // level has ended or `frames` frames have passed; true when the level ended.
    bool play(int pace, int frames);
    const std::string& lastAction() const { return lastAction_; }
    LessonFollower& lessons() { return lessons_; }
    // What the player reads off the level now.
    FarmView look() const;

private:
    // A sale or an order being loaded in the shop: the lines to load, one click each.
    struct ShopPlan {
        int32_t transport = 0;
        std::vector<std::pair<int32_t, int32_t>> lines;  // uid, pieces
        bool opened = false;
    };

    bool done(const char* action, bool clicked);
    bool catchBear();
    bool hitMole();
    bool collectProduct();
    bool startProduction(const FarmDemand& demand);
    bool keepGrass();
    bool buyForGoals(const FarmDemand& demand);
    bool orderByPlane(const FarmDemand& demand);
    bool sellByTruck(const FarmDemand& demand);
    bool upgrade(const FarmDemand& demand);
    bool buyProducers(const FarmDemand& demand);
    bool shootTarget();
    bool continueShop();
    // Clicks a board's body, then its accept button.
    bool clickBoard(int32_t slot, int32_t uid, bool transport);
    bool clickThing(int32_t pickId);
    // The first of the things that the pointer reaches.
    bool clickFirst(const std::vector<int32_t>& pickIds, const char* action);
    // Coins the goals' purchases still ask for beyond the money there is, and the coins goal.
    int32_t coinsWanted(const FarmDemand& demand) const;
    int32_t farmAnimals() const;
    int32_t animalsOf(int32_t type) const;
    // Animals to buy: those the goals count, and, of a kind whose product is wanted, a first one
    // and those that died.
    int32_t animalsWanted(const FarmDemand& demand, int32_t type) const;
    bool storageHasRoom(int32_t uid) const;
    Building* wellOf() const;

    SceneGamePlay& scene_;
    ProfileManager& profile_;
    LessonFollower lessons_;
    std::function<void()> frame_;
    ShopPlan shop_;
    // Things the pointer could not reach, left alone until that frame.
    std::map<int32_t, int> unreachable_;
    // Bears on the ground by pick id: the frame from which the player goes for each; and the
    // frame of the next click a bear may have.
    std::map<int32_t, int> bearsNoticed_;
    int nextBearClick_ = 0;
    // The most animals of each kind the farm has had.
    std::map<int32_t, int32_t> herd_;
    int frames_ = 0;
    int lastSale_ = 0;
    std::string lastAction_;
};

}  // namespace vek::test
