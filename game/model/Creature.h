#pragma once
// An animal on the farm field (entity kind 3): the six farm animals and the raiding bear. The
// program owns the body (per-frame update, the action machine, steering and walking, the
// bear's capture box, drawing, clicks and death); the decisions come from the creature's own
// copy of "store/scripts/ai/animals.lua", run in a Lua state of its own, which drives the
// creature back through the script class "Creature" (CreatureScript.h).
//
// The creature owns its model, its drop-in, heart and box models, its script and its events;
// it borrows the scene (set by init, which must come before the first frame) and names what
// it walks to by id, so an item or creature that leaves the field is simply not found again.
// Main thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Vector3f.h"
#include "model/Entity.h"
#include "script/ScriptValue.h"

namespace tesk {
class ContentManager;
class Script;
class Texture;
}  // namespace tesk

namespace vek {

class ICreatureScene;

class Creature : public Entity {
public:
    enum Type : int32_t { kChicken = 1, kCow = 2, kDog = 3, kPig = 4, kBear = 5, kCat = 6, kSheep = 7 };
    enum Action : int32_t {
        kIdle = 0,
        kWalk = 1,
        kWalkToo = 2,
        kHold = 3,
        kWaitAnimation = 4,
        kEat = 5,
        kIdleWait = 7,
        kDying = 8,
        kLayAndWalk = 10,
        kIdleWaitToo = 11,
        kCarry = 12,
        kFall = 13,
        kLayAndRest = 15,
    };
    // Product codes: 8 lays nothing; the first products turn into the ordinary ones.
    static constexpr int32_t kNoProduct = 8;
    static constexpr const char* kScriptFile = "store/scripts/ai/animals.lua";

    // The feeler: from the creature's position towards its target, lookAhead long.
    struct Feeler {
        tesk::Vector3f from;
        tesk::Vector3f to;
    };
    // What the creature last found (targetEntity): an item or a creature, by id.
    struct Target {
        enum Kind : uint8_t { kNone, kItem, kCreature } kind = kNone;
        uint32_t id = 0;
    };

    // Loads the script through content (null: the game's content manager).
    explicit Creature(int32_t type, tesk::ContentManager* content = nullptr);
    ~Creature() override;

    // Once, before the first frame: takes an id, prepares and runs the script's "init", loads
    // the effect models and sounds.
    void init(ICreatureScene* scene);

    void draw(bool flag) override;
    void click() override;
    void Die() override;

    bool playAnimation(const std::string& name);
    // The shadow with the creature's own texture and size.
    using Entity::drawShadow;
    void drawShadow();
    void dropProduct();
    bool goTo(const tesk::Vector3f& point);
    bool isNear(float x, float y) const;
    void playVoice();
    // One step of the action machine.
    void process();

    // Steering and walking (CreatureSteering.cpp).
    Feeler getFeeler() const;
    bool checkPath();
    bool walkStep();
    Creature* findCollidingCreature(const std::vector<Creature*>& list, const tesk::Vector3f& point, float radius,
                                    float* overlap = nullptr) const;
    tesk::Vector3f randomViewPoint();

    // The bear's capture box (CreatureBox.cpp): whether the click goes on to the script.
    bool boxClick();
    void boxStep(float dt);
    void carryStep();

    // Events: sorted, each name once.
    void postEvent(const std::string& name) { events_.insert(name); }
    void clearEvents() { events_.clear(); }
    const std::set<std::string>& getEvents() const { return events_; }

    int32_t getId() const { return id_; }
    int32_t getType() const { return type_; }
    int32_t getAction() const { return action_; }
    void setAction(int32_t action) { action_ = action; }
    // A creature dropping in stands on the ground below at once instead, idle, without the
    // landing's effect and voice.
    void standOnGround();
    float getSpeed() const { return speed_; }
    void setSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    float getHeading() const { return heading_; }
    void setHeading(float heading) { heading_ = heading; }
    const tesk::Vector3f& getTarget() const { return target_; }
    void setTarget(const tesk::Vector3f& target) { target_ = target; }
    const Target& getTargetEntity() const { return targetEntity_; }
    void setTargetEntity(Target target) { targetEntity_ = target; }
    int32_t getItemType() const { return itemType_; }
    bool isSleeping() const { return sleeping_; }
    void setSleeping(bool sleeping) { sleeping_ = sleeping; }
    bool getBonus() const { return bonus_; }
    void setBonus(bool bonus) { bonus_ = bonus; }
    float getLookAhead() const { return lookAhead_; }
    void setLookAhead(float lookAhead) { lookAhead_ = lookAhead; }
    float getReplanTimer() const { return replanTimer_; }
    void setReplanTimer(float seconds) { replanTimer_ = seconds; }
    float getTurnTimer() const { return turnTimer_; }
    void setTurnTimer(float seconds) { turnTimer_ = seconds; }
    float getCarryProgress() const { return carryProgress_; }
    int32_t getBoxStage() const { return boxStage_; }
    int32_t getBoxEscapes() const { return boxEscapes_; }
    float getBoxDecayTimer() const { return boxDecayTimer_; }
    float getBoxEscapeTimer() const { return boxEscapeTimer_; }
    tesk::MOModel* getBoxModel() const { return boxModel_.get(); }
    tesk::MOModel* getAppearModel() const { return appearModel_.get(); }
    tesk::MOModel* getHeartBlowModel() const { return heartBlowModel_.get(); }
    tesk::MOModel* getHeartSpinModel() const { return heartSpinModel_.get(); }
    uint32_t getTickElapsed() const { return tickElapsed_; }
    uint32_t getTickFrames() const { return tickFrames_; }
    float getProcessTimer() const { return processTimer_; }
    bool hasScript() const { return script_ != nullptr; }
    tesk::Script* getScript() const { return script_.get(); }
    ICreatureScene* getScene() const { return scene_; }
    float getShadowSize() const { return shadowSize_; }
    float getAnimationSpeed() const { return animationSpeed_; }
    // The model instance the creature moves, drawn at the kind's scale; replaces any earlier one.
    void setModel(std::unique_ptr<tesk::MOModel> model);
    // Half of the model's largest x or y extent (0 without a model); the drawn scale leaves it be.
    float getRadius() const;
    float getDrawnScale() const override;

    // The script methods (CreatureScript.cpp); the list excludes the creature itself.
    Diluculum::ScriptValueList luaGetPosition(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetType(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaRand(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetSpeed(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetSpeed(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSendEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAvailableEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaClearAllEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetAction(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetAction(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetLastAction(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaHandleBonus(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaPickupItem(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaFindItem(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaFindFood(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAteFood(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetFoodPosition(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGoTo(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGoToCreature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaFindCreature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaIsPlayAnimation(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaPlayAnim(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaLoadModel(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaLoadAnimation(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaLoadSound3D(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaPlaySound3D(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetItemType(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetCollisionFilter(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddParticlesEmitter(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaParticlesPlayAll(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaParticlesPlay(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaCheckPach(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaRandomViewPoint(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetMapPoint(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaFearGetPoint(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetSleep(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaHeartCommand(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaFindBonuseCreature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetCollide(const Diluculum::ScriptValueList& arguments);

    // The creature on the field with that id, or null (a script's reference to one that left).
    Creature* findCreatureById(int32_t id) const;

protected:
    int getPickCircleCount() const override { return type_ == kBear ? 3 : 1; }

private:
    // Calls a function of the behaviour script with self and the arguments; throws the
    // bridge's errors.
    void callScript(const char* function, const Diluculum::ScriptValueList& arguments);
    void prepareScript();
    void fallStep();
    void layStep();
    // Where the target entity is now; false when it left the field (or there is none).
    bool targetPosition(tesk::Vector3f& out) const;
    std::unique_ptr<tesk::MOModel> effectModel(const std::string& model, const std::string& animation);
    void playSound(const std::string& name);
    const std::vector<Creature*>& creatures() const;
    void setFacing(float angle);

    tesk::ContentManager* content_;
    std::set<std::string> events_;
    int32_t id_ = 0;
    int32_t type_;
    int32_t action_ = kIdle;
    int32_t lastAction_ = 0;
    uint32_t tickFrames_ = 0;
    float processTimer_ = 0.0f;
    bool sleeping_ = false;
    float turnTimer_ = 0.0f;
    float heading_ = 0.0f;
    float carryProgress_ = 0.0f;
    tesk::Vector3f target_;
    Target targetEntity_;
    ICreatureScene* scene_ = nullptr;
    tesk::Vector3f velocity_;
    std::unique_ptr<tesk::MOModel> appearModel_;
    bool appearPlayed_ = false;
    std::unique_ptr<tesk::Script> script_;
    int32_t mapPoint_ = 0;
    float speed_ = 0.0f;
    float replanTimer_ = 0.0f;
    uint32_t tickElapsed_ = 0;
    int32_t itemType_ = 518;
    float animationSpeed_ = 1.0f;
    tesk::Texture* shadowTexture_ = nullptr;
    float shadowSize_ = 0.0f;
    int32_t collisionFilter_ = 1;
    float lookAhead_;
    tesk::Vector3f lookPoint_;
    std::unique_ptr<tesk::MOModel> boxModel_;
    int32_t boxStage_ = 0;
    int32_t boxEscapes_ = 0;
    float boxDecayTimer_ = 0.0f;
    float boxEscapeTimer_ = 0.0f;
    bool bonus_ = true;
    std::unique_ptr<tesk::MOModel> heartBlowModel_;
    std::unique_ptr<tesk::MOModel> heartSpinModel_;
    tesk::Vector3f heartPosition_;
    bool voicePlayed_ = false;
    float dt_ = 0.0f;  // this frame's animation step, seconds
};

}  // namespace vek
