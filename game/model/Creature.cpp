/*
 * Runs one farm creature's body, frame by frame. init must come first: it takes an id from the
 * scene, runs the Lua script's own init and loads effects. After that draw drives everything:
 * unless the game is modal it calls process, which does one step chosen by action_, and then
 * checkPath, before it advances and draws the models. The script gets its turn inside process, on
 * idle steps and at a regular tick, and answers by changing the same fields (action, target,
 * speed) that the next step reads. A creature without a script still falls, walks and draws.
 */
#include "model/Creature.h"

#include <cmath>
#include <exception>

#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Types.h"
#include "model/CreatureScript.h"
#include "model/ICreatureScene.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "script/Script.h"
#include "sound/Sound.h"

namespace vek {
namespace {

constexpr uint32_t kCompareLess = tesk::gfx::Cmp::Less;
constexpr uint32_t kCompareNotEqual = tesk::gfx::Cmp::NotEqual;
// fallStep multiplies this by the frame time before adding it to the speed, and the speed itself
// is a distance per frame.
constexpr float kFallGravity = 30.0f;  // units per frame, per second
constexpr float kHeartRaise = 128.0f;
// The lock a ticking creature reads: closed while a tutorial runs, when hunger stands still.
constexpr int kTickLock = 30;

// The name builds the paths of the drop-in effect, the voice is loaded under the key sfx_in, and
// the scale goes to the body, the drop-in effect and the shadow.
struct Resources {
    const char* name;
    const char* voice;
    float drawnScale;
};

// Resource names, landing voices and drawn scales by type 1..7. The hen is drawn half as large
// again as its mesh so that it reads as a hen from the play camera; the cow, whose mesh is longer
// than a workshop is wide, at three quarters, smaller than every workshop and still larger than
// a pig. Steering, spacing and reach keep the mesh's numbers the animals were tuned with.
constexpr Resources kResources[] = {
    {"chicken", "store/sounds/sfx_chicken.wav", 1.5f}, {"cow", "store/sounds/sfx_cow_1.wav", 0.75f},
    {"dog", "store/sounds/sfx_dog_1.wav", 1.0f},       {"pig", "store/sounds/sfx_pig_1.wav", 1.0f},
    {"bear", "store/sounds/sfx_bear_1.wav", 1.0f},     {"cat", "store/sounds/sfx_cat_2.wav", 1.0f},
    {"sheep", "store/sounds/sfx_sheep_1.wav", 1.0f},
};

// Type 1 maps to entry 0 and type 7 to entry 6; 0, 8 or a negative type gives null, which callers
// take as no sounds, no drop-in effect and a scale of 1.
const Resources* resourcesOf(int32_t type) {
    return type >= 1 && type <= 7 ? &kResources[type - 1] : nullptr;
}

// The world clock feeds the script's timers, the real clock the animations, so the two can run at
// different rates.
uint32_t worldDelta() { return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).delta; }
uint32_t realDelta() { return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta; }

bool isProduct(int32_t type) { return type >= 301 && type <= 328; }

}  // namespace

// The script is only loaded here and runs from init, when the scene is known. The look-ahead
// differs from animal to animal, from 160 to 229: a random -75 becomes 75, leaves 5 after the
// modulo and gives 165.
Creature::Creature(int32_t type, tesk::ContentManager* content)
    : Entity(kCreature),
      content_(content != nullptr ? content : tesk::ContentManager::getInstance()),
      type_(type),
      lookAhead_(160.0f + static_cast<float>(std::abs(tesk::Random::getInstance()->next()) % 70)) {
    script_ = content_->LoadScript<tesk::Script>(kScriptFile);
}

Creature::~Creature() {
    tesk::Log::warning("Creature::~Creature()\n");
    // The script goes first: its state may still hold values that name this creature. The
    // emitters sit on the model's tags, so they go before it.
    script_.reset();
    emitters_.deleteAll();
    model_.reset();
    appearModel_.reset();
    boxModel_.reset();
    heartBlowModel_.reset();
    heartSpinModel_.reset();
}

// Returns an instance the caller owns, stopped on the first pass of "process" until someone plays
// it, or null when the model is not found. A missing animation still returns the instance.
std::unique_ptr<tesk::MOModel> Creature::effectModel(const std::string& model, const std::string& animation) {
    tesk::MOModel* master = content_->LoadModel<tesk::MOModel>(model);
    if (master == nullptr) {
        return nullptr;
    }
    std::unique_ptr<tesk::MOModel> instance = master->createInstance();
    if (tesk::MOAnimation* process = content_->LoadAnimation<tesk::MOAnimation>(animation)) {
        instance->AddAnimation(process);
    }
    instance->SetAnimation("process");
    instance->setLoop(false);
    instance->setPlaying(false);
    return instance;
}

void Creature::init(ICreatureScene* scene) {
    scene_ = scene;
    // Taken before the script runs, because the script is handed this creature as self from its
    // first call. Without a scene the id stays 0.
    id_ = scene_ != nullptr ? scene_->takeCreatureId() : 0;
    if (script_) {
        tesk::Log::warning("Creature::init() AI initialization\n");
        try {
            prepareScript();
            callScript("init", {});
        } catch (const std::exception& error) {
            tesk::Log::error("Creature::init() AI script throw exception: %s\n", error.what());
            // Dropping the script leaves the creature alive but without decisions, since the idle
            // step, the tick and click all test script_ first. An error later, in process, marks
            // it dead instead.
            script_.reset();
        }
    } else {
        tesk::Log::error("Creature::doInitAI() Can't initialize AI. AI Script not loaded\n");
    }
    heartBlowModel_ = effectModel("store/models/animal_heart_blow.mob", "store/models/animation/animal_heart_blow.mobva");
    heartSpinModel_ = effectModel("store/models/animal_heart_spin.mob", "store/models/animation/animal_heart_spin.mobva");
    if (type_ == kBear) {
        sounds_.LoadSound("store/sounds/sfx_bear_box", "sfx_bear_box");
        sounds_.LoadSound("store/sounds/sfx_click", "sfx_click");
        boxDecayTimer_ = 0.0f;
        boxStage_ = 0;
        boxModel_ = content_->CreateModel<tesk::MOModel>("store/models/bear_box.mob");
        if (boxModel_) {
            // Stages count from 1 to 10, as in the file names; a stage whose animation fails to
            // load is skipped and the others stay usable.
            for (int stage = 1; stage <= 10; ++stage) {
                if (tesk::MOAnimation* animation = content_->LoadAnimation<tesk::MOAnimation>(
                        "store/models/animation/box_stage_" + std::to_string(stage) + ".mobva")) {
                    boxModel_->AddAnimation(animation);
                }
            }
            boxModel_->scale = {2.3f, 2.3f, 2.3f};
        }
    }
    if (const Resources* resources = resourcesOf(type_)) {
        sounds_.LoadSound(resources->voice, "sfx_in");
        if (type_ == kBear) {
            sounds_.LoadSound("store/sounds/sfx_bear_fall.wav", "sfx_fall");
        }
        // For the cow this gives store/models/cow_appear.mob and its animation cow_appear.mobva.
        const std::string name = resources->name;
        appearModel_ = effectModel("store/models/" + name + "_appear.mob", "store/models/animation/" + name + "_appear.mobva");
        if (appearModel_) {
            const float s = resources->drawnScale;
            appearModel_->scale = {s, s, s};
        }
    }
    replanTimer_ = 0.0f;
    mapPoint_ = 0;
}

// The classes must be registered before Execute, as the script's top-level code may already use
// them. Without a scene only the Creature class is registered. The isExecuted test makes a second
// call harmless.
void Creature::prepareScript() {
    if (!script_->isExecuted()) {
        if (scene_ != nullptr) {
            scene_->registerScriptApi(*script_);
        } else {
            registerCreatureClass((*script_)["Creature"]);
        }
        script_->Execute();
    }
}

// Self always goes first, so an empty argument list still passes one value and the tick's two
// arguments arrive as the second and third. Script errors leave as exceptions, and each caller
// decides what they cost the creature.
void Creature::callScript(const char* function, const Diluculum::ScriptValueList& arguments) {
    Diluculum::ScriptValueList all;
    all.reserve(arguments.size() + 1);
    all.push_back(creatureSelfValue(*this));
    for (const Diluculum::ScriptValue& value : arguments) {
        all.push_back(value);
    }
    (*script_)[function](all);
}

void Creature::setModel(std::unique_ptr<tesk::MOModel> model) {
    model_ = std::move(model);
    const float s = getDrawnScale();
    if (model_) {
        model_->scale = {s, s, s};
    }
    // The shadow follows the drawn size plus a margin of 10: a cow whose mesh measures 200 gets
    // 200 * 0.75 + 10 = 160. A null model gives 0.
    shadowSize_ = model_ ? model_->getMaxSize() * s + 10.0f : 0.0f;
}

float Creature::getDrawnScale() const {
    const Resources* resources = resourcesOf(type_);
    return resources != nullptr ? resources->drawnScale : 1.0f;
}

float Creature::getRadius() const { return model_ ? model_->getMaxSizeXY() * 0.5f : 0.0f; }

const std::vector<Creature*>& Creature::creatures() const {
    // A static empty list lets the function return a reference and lets callers loop without
    // testing for a scene.
    static const std::vector<Creature*> kNone;
    return scene_ != nullptr ? scene_->getCreatures() : kNone;
}

Creature* Creature::findCreatureById(int32_t id) const {
    for (Creature* creature : creatures()) {
        if (creature->id_ == id) {
            return creature;
        }
    }
    return nullptr;
}

// Plays once, without looping. When there is no model or it refuses the name, the playing and loop
// flags stay as they were; the result is true in either case.
bool Creature::playAnimation(const std::string& name) {
    if (model_ && model_->SetAnimation(name)) {
        model_->setPlaying(true);
        model_->setLoop(false);
    }
    return true;
}

void Creature::drawShadow() {
    // Loaded at the first draw that has both a model and a renderer, then kept; while the pointer
    // is null each call tries again.
    if (shadowTexture_ == nullptr && model_ && renderer() != nullptr) {
        shadowTexture_ = content_->LoadTexture2D<tesk::Texture>("store/textures/shadow.png", false);
    }
    Entity::drawShadow(shadowTexture_, shadowSize_);
}

void Creature::dropProduct() {
    // Only the products have items; anything else (8 is "none", 518 the unset code) lays nothing.
    if (!isProduct(itemType_) || scene_ == nullptr) {
        return;
    }
    // The item is laid with the current code before the switch changes it: 326 lays 326 now and
    // 301 from the next time on. Codes outside the three cases repeat unchanged.
    scene_->layProduct(itemType_, getPosition());
    switch (itemType_) {
        case 326:
            itemType_ = 301;
            break;
        case 327:
            itemType_ = 305;
            break;
        case 328:
            itemType_ = 303;
            break;
        default:
            break;
    }
}

// Height is ignored and the limit is inclusive: offsets of 60 and 80 make exactly 100, which is
// near.
bool Creature::isNear(float x, float y) const {
    const tesk::Vector3f position = getPosition();
    const float dx = position.x - x, dy = position.y - y;
    return std::sqrt(dx * dx + dy * dy) <= 100.0f;
}

// False means the point is already within reach, and then neither the action nor the target
// changes.
bool Creature::goTo(const tesk::Vector3f& point) {
    if (isNear(point.x, point.y)) {
        return false;
    }
    action_ = kWalk;
    target_ = point;
    return true;
}

void Creature::playSound(const std::string& name) {
    tesk::Sound* sound = sounds_.hasSound(name) ? sounds_.getSound(name) : nullptr;
    // A sound still playing is left to finish rather than restarted, and an unknown name is
    // silently ignored.
    if (sound != nullptr && !sound->queryPlaying()) {
        sound->play();
    }
}

void Creature::playVoice() {
    tesk::Sound* s1 = sounds_.hasSound("s1") ? sounds_.getSound("s1") : nullptr;
    tesk::Sound* s2 = sounds_.hasSound("s2") ? sounds_.getSound("s2") : nullptr;
    // Either voice still sounding blocks both, so one animal never talks over itself. If only one
    // of them is loaded, the draw can pick the missing one and nothing is heard.
    if ((s1 != nullptr && s1->queryPlaying()) || (s2 != nullptr && s2->queryPlaying())) {
        return;
    }
    tesk::Sound* chosen = tesk::randomInt(0, 1) == 1 ? s1 : s2;
    if (chosen != nullptr) {
        chosen->play();
    }
}

void Creature::Die() {
    tesk::Log::warning("Creature::Die\n");
    playVoice();
    action_ = kDying;
    dead_ = true;
}

// The id is looked up afresh on each call, so no pointer to a departed item or creature is kept.
// On false, out is left untouched.
bool Creature::targetPosition(tesk::Vector3f& out) const {
    if (scene_ == nullptr) {
        return false;
    }
    switch (targetEntity_.kind) {
        case Target::kItem:
            if (const auto position = scene_->getItemPosition(targetEntity_.id)) {
                out = *position;
                return true;
            }
            return false;
        case Target::kCreature:
            if (const Creature* creature = findCreatureById(static_cast<int32_t>(targetEntity_.id))) {
                out = creature->getPosition();
                return true;
            }
            return false;
        case Target::kNone:
            break;
    }
    return false;
}

// Needs a model: process checks for one, and for the end of the laying animation, before calling.
void Creature::layStep() {
    dropProduct();
    if (action_ == kLayAndRest) {
        model_->SetAnimation("sleep");
        action_ = kIdle;
        return;
    }
    if (model_->SetAnimation("walk")) {
        model_->setPlaying(true);
        model_->setLoop(true);
        model_->resetAnimationFrames();
    }
    // Set ahead of goTo, which refuses a random point within 100 units; the creature then walks on
    // towards its earlier target.
    action_ = kWalk;
    if (scene_ != nullptr) {
        goTo(scene_->getRandomPoint());
    }
}

void Creature::standOnGround() {
    const tesk::Vector3f position = getPosition();
    setPosition(position.x, position.y, 0.0f);
    // Height and speed must both be cleared, because process goes on falling while either z is
    // above 20 or the speed is negative. The two flags below keep the landing effect and voice
    // from playing.
    velocity_ = tesk::Vector3f();
    appearPlayed_ = true;
    voicePlayed_ = true;
    action_ = kIdle;
    playAnimation("idle");
}

void Creature::fallStep() {
    const float t = scene_ != nullptr ? scene_->getFrameTime() : 0.0f;
    // The speed grows by gravity times the frame time and is added to z whole. With a frame time
    // of 0.02 it gains 0.6 a frame, so the first three frames drop 0.6, 1.2 and 1.8, 3.6 in all.
    velocity_.z -= kFallGravity * t;
    velocity_.x = velocity_.y = 0.0f;
    tesk::Vector3f position = getPosition();
    position.z += velocity_.z;
    if (appearModel_) {
        // The effect waits near the ground, at height 8, under the falling creature.
        appearModel_->transform.setTranslation(tesk::Vector3f(position.x, position.y, 8.0f));
    }
    // Clamped before the height tests below, so a long last step still counts as a landing at 0.
    if (position.z < 0.0f) {
        position.z = 0.0f;
    }
    if (position.z < 50.0f && appearModel_ && !appearModel_->isPlaying() && !appearPlayed_) {
        appearPlayed_ = true;
        appearModel_->play("process");
    }
    setPosition(position.x, position.y, position.z);
    if (position.z < 60.0f && !voicePlayed_) {
        playSound("sfx_in");
        voicePlayed_ = true;
        if (type_ == kBear) {
            playSound("sfx_fall");
        }
    }
    const bool playing = model_ && model_->isPlaying();
    // Landing also waits for the running animation to end. Until then the speed stays negative,
    // which keeps process choosing this step while z rests at 0.
    if (position.z < 5.0f && !playing) {
        action_ = kIdle;
        velocity_.z = 0.0f;
    } else if (!playing && type_ != kBear && model_) {
        // Keeps the other animals moving in the air by replaying idle; a bear gets no replay, so
        // its own animation simply runs out.
        model_->play("idle");
    }
}

void Creature::process() {
    // A fall once started runs until the landing: a creature never hangs between 5 and 20. A
    // bear boxed as it lands keeps playing its fear in the box and never ends its landing, so
    // the carry into the storage goes first.
    const bool falling = action_ != kCarry && (getPosition().z > 20.0f || velocity_.z < 0.0f);
    // A fall overrides the action for this step without changing action_; landing then sets it to
    // idle, so whatever was planned before is dropped. At z 12 with no speed a walk goes on, at z
    // 25 it gives way to the fall.
    const int32_t step = falling ? static_cast<int32_t>(kFall) : action_;
    const bool playing = model_ && model_->isPlaying();
    switch (step) {
        case kWalk:
        case kWalkToo:
            if (walkStep()) {
                action_ = kIdle;
            }
            break;
        case kWaitAnimation:
            if (!playing) {
                action_ = kIdle;
            }
            break;
        case kEat: {
            // The food (or creature) may have left the field since it was found.
            tesk::Vector3f position;
            if (targetPosition(position)) {
                // Refreshed on each step, so the creature follows a target that moves.
                target_ = position;
            } else {
                action_ = kIdle;
            }
            if (walkStep() && model_ && model_->SetAnimation("eat")) {
                model_->setPlaying(true);
                model_->setLoop(false);
            }
            break;
        }
        case kIdleWait:
        case kIdleWaitToo:
            if (!playing || !model_ || model_->getCurrentAnimation() == nullptr) {
                action_ = kIdle;
            }
            break;
        case kDying:
            // Reached when the action was set to kDying directly, without Die.
            dead_ = true;
            break;
        case kLayAndWalk:
        case kLayAndRest:
            if (!playing && model_) {
                layStep();
            }
            break;
        case kCarry:
            carryStep();
            break;
        case kFall:
            fallStep();
            break;
        case kIdle:
            // The timer grows on every step, whatever the action, so after a long walk the script
            // is asked on the first idle step. With a world delta of 20 and the creature staying
            // idle, calls come 16 steps apart, as 300 exactly is not enough.
            if (!dead_ && script_ && processTimer_ > 300.0f) {
                processTimer_ = 0.0f;
                try {
                    callScript("process", {});
                    // A full collection after each decision keeps garbage from piling up in this
                    // creature's own Lua state.
                    lua_gc(script_->getState(), LUA_GCCOLLECT, 0);
                } catch (const std::exception& error) {
                    tesk::Log::error("Creature::process() AI script throw exception: %s\n", error.what());
                    dead_ = true;
                }
            }
            break;
        default:
            break;
    }
    processTimer_ += static_cast<float>(worldDelta());
    ++tickFrames_;
    // Six steps make a tick. During a fall the tick is held back while frames and elapsed time
    // keep adding up, so the first one after landing reports the whole time.
    if (!dead_ && script_ && tickFrames_ > 5 && step != kFall) {
        try {
            callScript("tick", {static_cast<double>(tickElapsed_), scene_ == nullptr || scene_->isLockClear(kTickLock)});
            tickElapsed_ = 0;
            tickFrames_ = 0;
        } catch (const std::exception& error) {
            tesk::Log::error("Creature::tick() AI script throw exception: %s\n", error.what());
            dead_ = true;
        }
    }
}

void Creature::draw(bool) {
    if (scene_ == nullptr || scene_->isGoalsScreen()) {
        return;
    }
    // Milliseconds become seconds, then scale with the kind: a 20 ms frame at speed 1 gives 0.02,
    // 0.03 for the cat and 0.025 for the dog.
    dt_ = static_cast<float>(realDelta()) / 1000.0f * animationSpeed_;
    if (type_ == kCat) {
        dt_ *= 1.5f;
    } else if (type_ == kDog) {
        dt_ *= 1.25f;
    }
    if (scene_->isModalStatus()) {
        // Clears the time gathered for the tick so that a pause is not charged to the animal,
        // while a zero step freezes the animations but still draws them.
        tickElapsed_ = 0;
        dt_ = 0.0f;
    } else {
        // Added before process, so a tick in this frame includes this frame's time.
        tickElapsed_ += worldDelta();
        process();
        checkPath();
    }
    tesk::Renderer* r = renderer();
    if (model_) {
        model_->update(dt_);
        if (appearModel_) {
            appearModel_->update(dt_);
        }
        if (type_ == kBear) {
            boxStep(dt_);
        }
        if (r != nullptr) {
            if (appearModel_ && appearModel_->isPlaying()) {
                appearModel_->draw();
            }
            // Drawn once where nothing is yet and once in front: the box hides the bear's inside.
            // The comparison is set on the device itself, around flushed draws.
            tesk::gfx::Device* device = r->getDevice();
            uint32_t before = tesk::gfx::Cmp::LessEqual;
            if (device != nullptr) {
                // The earlier comparison is kept and put back after the last flush, so later
                // drawing is unaffected. LessEqual stands in if the device does not fill it.
                device->getRenderState(tesk::gfx::RS::ZFunc, before);
                device->setRenderState(tesk::gfx::RS::ZFunc, kCompareNotEqual);
            }
            model_->draw();
            r->flush();
            // From box stage 6 the bear skips the front pass until it has escaped twice: stage 6
            // with one escape draws once, with two escapes twice.
            if (!(type_ == kBear && boxStage_ >= 6 && boxEscapes_ < 2)) {
                if (device != nullptr) {
                    device->setRenderState(tesk::gfx::RS::ZFunc, kCompareLess);
                }
                model_->draw();
                r->flush();
            }
            if (device != nullptr) {
                device->setRenderState(tesk::gfx::RS::ZFunc, before);
            }
        }
        // Below stage 8 the box shows only while its decay timer runs; from stage 8 on it shows
        // regardless.
        if (boxModel_ && ((boxStage_ > 0 && boxDecayTimer_ > 0.0f) || boxStage_ >= 8)) {
            const tesk::MOAnimation* current = model_->getCurrentAnimation();
            // Restarts the fear animation whenever it ends or another has replaced it, so a boxed
            // bear's model never stops playing.
            if (current == nullptr || current->GetName() != "fear_2" || !model_->isPlaying()) {
                model_->play("fear_2");
            }
            // Copied each frame after the bear's own update, so the box stays on the bear.
            boxModel_->transform = model_->transform;
            boxModel_->update(dt_);
            if (r != nullptr) {
                boxModel_->draw();
            }
        }
    }
    if (heartBlowModel_ && heartBlowModel_->isPlaying()) {
        heartBlowModel_->update(dt_);
        if (r != nullptr) {
            heartBlowModel_->draw();
        }
    }
    if (heartSpinModel_ && heartSpinModel_->isPlaying()) {
        heartSpinModel_->scale = {2.5f, 2.5f, 2.5f};
        // The heart spins halfway between this creature and heartPosition_: x of 0 and 200 give
        // 100, with the height raised by kHeartRaise.
        const tesk::Vector3f middle = (getPosition() + heartPosition_) * 0.5f;
        heartSpinModel_->transform.setTranslation(tesk::Vector3f(middle.x, middle.y, middle.z + kHeartRaise));
        heartSpinModel_->update(dt_);
        if (r != nullptr) {
            heartSpinModel_->draw();
        }
    }
    emitters_.updateAll();
}

void Creature::click() {
    // Posted before the box is asked, so the event stands even when the bear's box keeps the click
    // from the script.
    postEvent("click");
    if (type_ == kBear && !boxClick()) {
        return;
    }
    if (script_) {
        try {
            callScript("click", {static_cast<double>(worldDelta())});
        } catch (const std::exception& error) {
            // An error here is only logged; unlike one in process or tick, it does not mark the
            // creature dead.
            tesk::Log::error("Creature::click() AI script throw exception: %s\n", error.what());
        }
    }
}

}  // namespace vek
