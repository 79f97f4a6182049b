#pragma once
// A thing lying on the farm field that the player collects: a product laid or thrown out, an
// interaction good (326-328) or a tuft of grass (401). It spoils after a warning unless held,
// can be thrown from a building or dropped from the sky, and vanishes with a short effect when
// collected, eaten or spoiled; the play scene books `getOutcome` when it removes the dead item.
// Codes without a model are refused by `isModelCode` and must not be made into items.
#include <cstdint>
#include <string>

#include "model/Entity.h"

namespace tesk {
class Texture;
}

namespace vek {

class ProfileManager;

class Item : public Entity {
public:
    enum State : int {
        kLying = 0,
        kPickedUp = 1,
        kCollected = 2,  // flying off; final
        kSpoiled = 3,
        kVanishing = 4,  // final
        kThrown = 5,
        kDropped = 6,
    };
    // Outcomes the callers pass to pickUp, and those the item reaches itself. Eaten by an animal
    // and sold away by the profile are one outcome: the item leaves the field for nobody's stock.
    enum Outcome : int {
        kEaten = 0,
        kSold = 0,
        kCollectedByPlayer = 1,
        kRemovedByStatus = 2,
        kSpoiledAway = 3
    };
    static constexpr uint32_t kLifetimeMs = 10000;

    // The model file of a product code (301-325 but 306), of 326-328, or null.
    static const char* modelFileOf(int type);
    // Whether items of this code can be made: every code with a model, and grass.
    static bool isModelCode(int type);

    // profile: null takes the game's. A code refused by isModelCode gives an item without a
    // model (logged) that is dead at once.
    explicit Item(int type, ProfileManager* profile = nullptr);
    ~Item() override;

    // Starts collecting (outcome: see Outcome); silent: no effect and no sound.
    void pickUp(int outcome, bool silent);
    // Thrown out of a building whose top is at (x, y, z), towards the field's centre.
    void throwFrom(float x, float y, float z);
    // Falls from height 100 at (x, y).
    void startDrop(float x, float y, float z);
    void setHolder(Entity* holder, bool hold);
    void setQuiet(bool quiet) { quiet_ = quiet; }
    void setState(int state);
    void setSizeFactor(float factor) { sizeFactor_ = factor; }
    void setTarget(const tesk::Vector3f& target) { target_ = target; }
    // Per-frame logic, before drawing.
    void animate();
    void draw(bool flag) override;
    // Shadow and aura, in the scene's ground pass.
    void drawGroundEffects();

    void setPickId(bool enabled, uint32_t id) override;
    void drawPickShape() override;
    void collectPickCircles(std::vector<PickCircle>& out) override;

    bool isHeld() const { return held_; }
    bool isPickable() const { return pickEnabled_; }
    bool isQuiet() const { return quiet_; }
    bool isBeingEaten() const { return beingEaten_; }
    bool isGrass() const { return type_ == kGrassCode; }
    // Products attract moles; grass and the interaction goods do not.
    bool drawsMoles() const { return type_ >= 301 && type_ <= 325; }
    int getType() const { return type_; }
    int getState() const { return state_; }
    int getOutcome() const { return outcome_; }
    uint32_t getAge() const { return age_; }
    uint32_t getLifetime() const { return lifetime_; }
    float getSizeFactor() const { return sizeFactor_; }
    Entity* getHolder() const { return holder_; }
    const tesk::Vector3f& getFlightPosition() const { return position_; }
    float getGroundSize() const { return groundSize_; }

private:
    static constexpr int kGrassCode = 401;

    void loadModel();
    void placeAtFlight();
    // The glow of the first material (its "highlight"), or null without one.
    float* glow() const;

    ProfileManager* profile_;
    bool held_ = false;
    bool quiet_ = false;
    bool beingEaten_ = false;
    bool silent_ = false;
    int type_;
    uint32_t age_ = 0;
    uint32_t lifetime_ = kLifetimeMs;
    int state_ = kLying;
    bool showShadow_ = true;
    tesk::Texture* shadowTexture_ = nullptr;
    float groundSize_ = 0.0f;
    tesk::Vector3f target_;
    Entity* holder_ = nullptr;
    tesk::Texture* auraTexture_ = nullptr;
    float flight_ = 0.0f;
    tesk::Vector3f direction_;
    tesk::Vector3f position_;
    float sizeFactor_ = 1.0f;
    float modelScale_ = 1.0f;
    int outcome_ = kEaten;
};

}  // namespace vek
