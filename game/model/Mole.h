#pragma once
// A pest of the farm field (entity kind 5): it comes up out of a heap of earth beside a product,
// grabs it and goes back underground with it unless the player hits it often enough: 2 hits for
// a plain mole, 3 with a bucket, 5 with a helmet. Knocked out, it drops the product where it lay
// and leaves coins. The play scene creates it, attaches the product and removes it once dead;
// the product stays the scene's: the mole only borrows it and is told (as a related object) when
// the scene deletes it. Runs on clock 1, so it keeps going while the game clock stands. Main
// thread only; drawing needs the device manager's renderer.
#include <array>
#include <memory>

#include "core/Vector3f.h"
#include "model/Entity.h"
#include "model/IEntityRelatedObjects.h"

namespace tesk {
class MOTag;
}

namespace vek {

class Item;

class Mole : public Entity, public IEntityRelatedObjects {
public:
    enum Variant : int { kPlain = 0, kBucket = 1, kHelmet = 2, kRandom = 3 };
    enum State : int {
        kSpawned = 1,
        kSettling = 2,
        kIdle = 3,
        kStunned = 4,
        kGoingDown = 5,
        kIdleAgain = 6,
        kEmerging = 7,
        kUp = 8,
        kStartIdle = 9,
        kLeaving = 10,
        kKnockedOut = 11,
        kEscaped = 12,
        kHit = 13,
    };
    static constexpr uint32_t kStayMs = 5000;

    // variant: 0 plain, 1 bucket, 2 helmet, 3 one of them at random (randomInt(0, 2)).
    explicit Mole(int variant);
    ~Mole() override;

    // With an item: the mole takes it from where it lies (remembered) and holds it; for a
    // product still falling or thrown the mole waits underground, neither drawn nor picked, and
    // comes up beside it, remembering where it lies, once it has landed. With null: a held item
    // is let go and put back where it lay.
    void attachProduct(Item* item);
    bool isHittable() const;
    // How long the mole idles before it leaves with the product; kStayMs unless set.
    void setStay(uint32_t ms) { stay_ = ms; }

    void update() override;
    void draw(bool flag) override;
    tesk::Vector3f getPosition() const override { return position_; }
    // One hit: see the class comment. The counter stops at 0; later hits only sound and stun.
    void click() override;
    void drawPickShape() override;
    void collectPickCircles(std::vector<PickCircle>& out) override;
    void onEntityDestroyed(Entity* entity) override;

    int getVariant() const { return variant_; }
    int getState() const { return state_; }
    int getHitsLeft() const { return hitsLeft_[static_cast<size_t>(variant_)]; }
    Item* getCarried() const { return carried_; }
    const tesk::Vector3f& getItemHome() const { return itemHome_; }
    tesk::MOModel* getGroundModel() const { return groundModel_.get(); }
    tesk::MOModel* getArmourModel() const { return armourModel_.get(); }
    tesk::MOModel* getCoinModel() const { return coinModel_.get(); }
    tesk::MOModel* getStarsModel() const { return starsModel_.get(); }
    tesk::MOModel* getHitEffect(int index) const { return auxModels_[static_cast<size_t>(index)].get(); }

private:
    // Whether the mole and its heap have finished what they play (a missing model has).
    bool bothStopped() const;
    void playBoth(const char* animation);
    void playSound(const char* name, float volume = 1.0f);
    void step();
    // Lets the carried item go where it is now (the player took it).
    void release();
    // Whether the carried product is still falling or thrown and the mole not yet up beside it.
    bool awaitsLanding() const;

    Item* carried_ = nullptr;
    int variant_ = kPlain;
    std::array<int, 3> hitsLeft_{2, 3, 5};
    tesk::Vector3f position_{595.0f, 515.0f, 0.0f};
    std::unique_ptr<tesk::MOModel> starsModel_;
    int state_ = kSpawned;
    std::unique_ptr<tesk::MOModel> coinModel_;
    std::unique_ptr<tesk::MOModel> groundModel_;
    std::unique_ptr<tesk::MOModel> armourModel_;
    tesk::MOTag* headTag_ = nullptr;
    uint32_t idleStart_ = 0;
    uint32_t stay_ = kStayMs;
    bool grabbed_ = false;
    tesk::Vector3f itemHome_;
};

}  // namespace vek
