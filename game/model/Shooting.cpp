/*
 * Runs one clickable target of the field: a table row chosen by sub kind gives its model,
 * animations and path, and draw() sends it to the movement of its kind. update() stores the
 * frame's time and draw() spends it on moving, animating and painting, so movement happens in
 * drawing, and picking uses the places the draws left. click() starts the hit effect, draw() then
 * shows that in place of the target, and update() ends the entity once the effect has stopped.
 */
#include "model/Shooting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DeviceManager.h"
#include "core/Format.h"
#include "core/Geometry2D.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Stopwatch.h"
#include "graphics/Renderer.h"
#include "model/FieldEntityTools.h"
#include "resource/MOEmitter.h"
#include "resource/MOMaterial.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "sound/Sound.h"

namespace vek {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStep = 0.03333954f;
constexpr int32_t kRsCullNone = 29;
// The owl's flight: units a frame, and how near the perch counts as landed.
constexpr float kLandingStep = 9.0f;
constexpr float kLandedWithin = 12.0f;
// A fruit's model sits this high above its position.
const tesk::Vector3f kFruitRaise(0.0f, 0.0f, 50.0f);
constexpr const char* kModels = "store/models/";
constexpr const char* kAnimations = "store/models/animation/";

// One row of the target table. A count of 0 means a single model or tag, whose name is used
// without a number.
struct TargetKind {
    const char* model;  // with %d for a random number 1..modelCount
    int modelCount;
    std::vector<const char*> animations;  // with %d for the same number
    const char* current;
    bool loop;
    const char* path;  // null: no path; "%s": the constructor's path name
    const char* pathAnimation;
    bool pathLoops;
    const char* tag;  // with %d for a random number 1..tagCount
    int tagCount;
};

// The rows stand in the order of the sub kind values, since the value is the index. There is no
// range check here: the constructor turns away values outside kBird to kWeb before it asks.
const TargetKind& kindOf(int subKind) {
    static const TargetKind kinds[] = {
        {"bird.mob",
         0,
         {"bird_fly.mobsa"},
         "fly",
         true,
         "bird_path.mob",
         "bird_path.moxva",
         false,
         "tag_bird_%d",
         3},
        {"bird_small.mob",
         0,
         {"bird_small_fly.mobsa"},
         "fly",
         true,
         "small_bird_path.mob",
         "small_bird_path.moxva",
         false,
         "tag_small_bird_%d",
         3},
        {"apple.mob", 0, {"apple_start"}, "start", false, nullptr, nullptr, false, nullptr, 0},
        {"ashberry.mob",
         0,
         {"ashberry_start", "ashberry_decay"},
         "start",
         false,
         nullptr,
         nullptr,
         false,
         nullptr,
         0},
        {"butterfly_%d.mob",
         4,
         {"butterfly_fly_%d"},
         "fly_%d",
         true,
         "butterfly_path.mox",
         "butterfly_path",
         true,
         "butterfly_tag_%d",
         5},
        {"fish_carp.mob", 0, {"fish_carp_swim"}, "swim", true, nullptr, nullptr, false, nullptr, 0},
        {"fish_small.mob", 0, {"fish_small_swim"}, "swim", true, nullptr, nullptr, false, nullptr, 0},
        {"frog.mob",
         0,
         {"frog_idle", "frog_jump", "frog_look"},
         "jump",
         false,
         nullptr,
         nullptr,
         false,
         nullptr,
         0},
        {"owl.mob",
         0,
         {"owl_fly.mobsa", "owl_fly_float.mobsa", "owl_idle.mobsa"},
         "fly",
         true,
         "%s",
         "%s",
         false,
         "tag_owl_%d",
         10},
        {"maple_1.mob", 0, {"maple_1_start"}, "start", false, nullptr, nullptr, false, nullptr, 0},
        {"bee.mob", 0, {"bee"}, "process", true, "bee_path.mob", "bee_path.moxva", false, "tag_bee", 0},
        {"tumbleweed.mob",
         0,
         {"tumbleweed_twist"},
         "process",
         true,
         "tumbleweed_path_game_village",
         "tumbleweed_path_game_village",
         true,
         "tag_tumbleweed_%d",
         6},
        {"web.mob", 0, {}, nullptr, false, "web_path", "web_path", true, "tag_web", 0},
    };
    return kinds[subKind];
}

// A random pause between two passes: 20 to 59 seconds.
float nextPause() {
    return static_cast<float>(tesk::Random::getInstance()->next() % 40 + 20);
}

}  // namespace

Shooting::Shooting(int subKind, const std::string& pathName) : Entity(kShooting), subKind_(subKind) {
    stopwatch_ = std::make_unique<tesk::Stopwatch>(kStep);
    // An unknown kind leaves without a model, so isComplete() stays false and the target is
    // neither drawn nor picked.
    if (subKind < kBird || subKind > kWeb) {
        tesk::Log::warning("Shooting::Shooting() Unknown target kind %d\n", subKind);
        return;
    }
    const TargetKind& kind = kindOf(subKind);
    // One number serves the whole target, so that model and animation match: 3 gives
    // butterfly_3.mob, the animation file butterfly_fly_3 and the animation name fly_3.
    const int number = kind.modelCount > 0 ? tesk::randomInt(1, kind.modelCount) : 0;
    std::vector<std::string> animations;
    for (const char* animation : kind.animations) {
        animations.push_back(kAnimations + tesk::format(animation, number));
    }
    model_ = loadFieldModel("Shooting::Shooting()", kModels + tesk::format(kind.model, number), animations);
    if (model_ && kind.current != nullptr) {
        model_->play(tesk::format(kind.current, number));
        model_->setLoop(kind.loop);
    }
    if (kind.path != nullptr) {
        // The owl's table entries for the path only hold the place: the name passed in gives both
        // the path model and its animation file.
        const std::string path = subKind == kOwl ? pathName : std::string(kind.path);
        const std::string animation = subKind == kOwl ? pathName : std::string(kind.pathAnimation);
        pathModel_ = loadFieldModel("Shooting::Shooting()", kModels + path, {kAnimations + animation});
        pathTagName_ =
            kind.tagCount > 0 ? tesk::format(kind.tag, tesk::randomInt(1, kind.tagCount)) : kind.tag;
        if (pathModel_) {
            pathTag_ = pathModel_->getTag(pathTagName_);
            if (pathTag_ == nullptr) {
                tesk::Log::warning("Shooting::Shooting() Path '%s' has no tag '%s'\n", path, pathTagName_);
            }
            if (subKind == kBee) {
                // The bee waits out its first pause before it flies.
                pathModel_->SetAnimation("process");
                pause_ = nextPause();
            } else {
                pathModel_->play("process");
                pathModel_->setLoop(kind.pathLoops);
            }
        }
    }
    if (model_) {
        if (tesk::MOTag* range = model_->addTag("shoot_range")) {
            range->scale = {1, 1, 1};
        }
        auto emitter = std::make_unique<tesk::MOEmitter>(model_.get(), "shoot_range");
        emitter->setParticlesEffectName("shoot_range");
        emitter->setActive(false);
        rangeEmitter_ = emitters_.set("shoot_range", std::move(emitter));
    }
    effectModel_ = loadFieldModel("Shooting::Shooting()", "store/models/shoot_effect.mob",
                                  {"store/models/animation/shoot_effect"});
    sounds_.LoadSound("store/sounds/sfx_click.wav", "sfx_hit");
}

Shooting::~Shooting() {
    model_.reset();
    pathModel_.reset();
    effectModel_.reset();
}

// The kinds drawn by drawOnPath(); the list must agree with the default case in draw(). The owl is
// left out although it has a path, because it rests when the path ends and can land away from it.
bool Shooting::isOnPath() const {
    switch (subKind_) {
        case kBird:
        case kSmallBird:
        case kButterfly:
        case kBee:
        case kTumbleweed:
        case kWeb:
            return true;
        default:
            return false;
    }
}

bool Shooting::isPathPlaying() const {
    return pathModel_ && pathModel_->isPlaying();
}

// Guards the draw and pick code, which uses model_, pathModel_ and pathTag_ without checks of its
// own. An owl needs its path until it is landing; from then on the model alone is enough.
bool Shooting::isComplete() const {
    if (!model_) {
        return false;
    }
    if (isOnPath() || (subKind_ == kOwl && !landing_)) {
        return pathModel_ && pathTag_ != nullptr;
    }
    return true;
}

tesk::Vector3f Shooting::getPosition() const {
    if (subKind_ == kApple || subKind_ == kAshberry) {
        return landing_ && model_ ? model_->transform.getTranslation() : position_ + kFruitRaise;
    }
    return position_;
}

void Shooting::setPosition(float x, float y, float z) {
    anchor_ = position_ = target_ = {x, y, z};
}

// Sends the owl straight to a perch, off its path. The model's matrix is the running position of
// the flight: drawOwl() reads it back and steps on from there, so it has to be set here.
void Shooting::startLanding(const tesk::Vector3f& from, const tesk::Vector3f& to) {
    landingStart_ = from;
    landingTarget_ = to;
    landingRotation_ = tesk::Quaternionf::fromEuler(0.0f, kPi / 2.0f, 0.0f);
    landing_ = true;
    if (model_) {
        model_->transform.setTranslation(from);
    }
}

// No goal is stored here: drawFruit() flies to the resting place it makes from position_.
void Shooting::flyInFrom(const tesk::Vector3f& from) {
    landingStart_ = from;
    landing_ = true;
    if (model_) {
        model_->transform.setTranslation(from);
    }
}

// Only the first click counts. The entity lives on until update() sees that the effect has
// stopped; without an effect model it dies at the next update.
void Shooting::click() {
    if (shot_) {
        return;
    }
    if (effectModel_) {
        effectModel_->play("process");
        effectModel_->setLoop(false);
    }
    emitters_.updateAll();
    if (tesk::Sound* sound = sounds_.getSound("sfx_hit")) {
        sound->play();
    }
    shot_ = true;
}

void Shooting::update() {
    if (shot_ && (!effectModel_ || !effectModel_->isPlaying())) {
        Die();
    }
    // Kept for draw(), which sets it back to zero, so a second draw before the next update adds no
    // time. The fixed steps of a landing are still taken at each draw.
    frameDelta_ = realFrameSeconds();
}

void Shooting::draw(bool) {
    tesk::Renderer* renderer = Entity::renderer();
    const float dt = std::clamp(frameDelta_, 0.0f, kMaxStep);
    glowPhase_ += 3.0f * dt;
    if (renderer != nullptr) {
        renderer->setRenderState(kRsCullNone, 1);
    }
    if (shot_) {
        if (renderer != nullptr) {
            drawShot(*renderer, dt);
        }
    } else if (isComplete()) {
        // The material is the content cache's, shared with every model painted from the same
        // palette (the hub's animals and walker among them): the glow is the target's for its
        // own draw, and the material gets back what it had.
        tesk::WrappedMesh* mesh = model_->getWrappedMeshAt(0);
        tesk::MOMaterial* material = mesh != nullptr ? mesh->getMaterial() : nullptr;
        const float glowBefore = material != nullptr ? material->highlight : 0.0f;
        if (material != nullptr) {
            // The sine swings the value between about 0.97 (-0.2 / 6.5 + 1) and 1.28 (1.8 / 6.5 +
            // 1). The phase grows by 3 a second, so a pulse takes about 2.1 seconds.
            material->highlight = (std::sin(glowPhase_) + 0.8f) / 6.5f + 1.0f;
        }
        switch (subKind_) {
            case kApple:
            case kAshberry:
                drawFruit(dt);
                break;
            case kCarp:
            case kSmallFish:
                drawFish(dt);
                break;
            case kFrog:
                model_->transform = tesk::Matrix4f();
                model_->transform.setTranslation(position_);
                model_->update(dt);
                model_->draw();
                break;
            case kOwl:
                drawOwl(dt);
                break;
            case kMaple:
                drawMaple(dt);
                break;
            default:
                drawOnPath(dt);
                break;
        }
        if (material != nullptr) {
            material->highlight = glowBefore;
        }
    }
    emitters_.updateAll();
    frameDelta_ = 0.0f;
}

void Shooting::drawShot(tesk::Renderer& renderer, float dt) {
    if (!effectModel_) {
        return;
    }
    // The burst faces the camera: the view's rotation undone.
    tesk::Matrix4f view;
    renderer.getMatrix(tesk::Renderer::kView, view);
    view.setTranslation({});
    tesk::Matrix4f facing;
    if (!tesk::Matrix4f::inverse(view, facing)) {
        facing = tesk::Matrix4f();
    }
    facing = turnedBy(facing, tesk::Quaternionf::fromEuler(0.0f, 0.0f, kPi / 2.0f));
    // The target is no longer drawn once shot, so its matrix still holds the place where it was
    // hit.
    facing.setTranslation(model_ ? model_->transform.getTranslation() : position_);
    effectModel_->transform = facing;
    effectModel_->scale = {2, 2, 2};
    effectModel_->update(dt);
    effectModel_->draw();
}

void Shooting::drawFruit(float dt) {
    tesk::Vector3f at = position_ + kFruitRaise;
    if (landing_) {
        // Flies in at the owl's pace and stops exactly where it rests.
        const tesk::Vector3f from = model_->transform.getTranslation();
        const float away = tesk::Vector3f::distance(from, at);
        // The step is taken per draw and doesn't depend on dt. From 25 units away the distance
        // goes to 16, then 7; the next draw finds 7 within one step, leaves the fruit exactly at
        // its resting place and ends the flight.
        if (away > kLandingStep) {
            at = from + (at - from).normalized() * kLandingStep;
        } else {
            landing_ = false;
        }
    }
    model_->transform = tesk::Matrix4f();
    model_->transform.setTranslation(at);
    if (subKind_ == kAshberry) {
        model_->scale = {2.5f, 2.5f, 2.5f};
    }
    model_->update(2.0f * dt);
    model_->draw();
}

void Shooting::drawFish(float dt) {
    const tesk::Vector3f flat{position_.x - target_.x, position_.y - target_.y, 0};
    // A new waypoint is chosen within 10 units of the old one, and also when the target is exactly
    // the origin. The offsets run from -256 to 255 around anchor_, not around the current
    // position, so the fish can't wander off from where it was placed.
    if (flat.length() < 10.0f || target_ == tesk::Vector3f()) {
        tesk::Random* random = tesk::Random::getInstance();
        const float dx = static_cast<float>((random->next() & 0x1FF) - 256);
        const float dy = static_cast<float>((random->next() & 0x1FF) - 256);
        target_ = anchor_ + tesk::Vector3f(dx, dy, 0);
    }
    const float wanted = tesk::directionAngle({position_.x, position_.y}, {target_.x, target_.y});
    heading_ += (wanted - heading_) * dt;
    tesk::Vector3f way = target_ - position_;
    if (way.length() > 0.0f) {
        position_ += way.normalized() * (60.0f * dt);
    }
    model_->transform = tesk::Matrix4f::rotationZ(heading_);
    // The model is drawn 55 below position_, while picking uses position_ itself.
    model_->transform.setTranslation(position_ - tesk::Vector3f(0, 0, 55));
    model_->update(dt);
    model_->draw();
}

void Shooting::drawOwl(float dt) {
    if (landing_) {
        const float frame = tesk::DeviceManager::getInstance()->getFrameTime();
        landingRotation_ = tesk::Quaternionf::fromEuler(0.0f, kPi / 2.0f, 0.0f);
        // Read before toMatrix() writes the rotation into the same matrix, and put back below.
        tesk::Vector3f at = model_->transform.getTranslation();
        landingRotation_.toMatrix(model_->transform);
        // The step of 9 is shorter than the limit of 12, so the owl can't overshoot. From 30 units
        // away it goes to 21, then 12, which counts as landed: it stays there and isn't moved onto
        // the exact target.
        const bool away = tesk::Vector3f::distance(at, landingTarget_) > kLandedWithin;
        if (away) {
            at += (landingTarget_ - at).normalized() * kLandingStep;
            model_->scale = {1.5f, 1.5f, 1.5f};
        }
        model_->transform.setTranslation(at);
        // With looping off, the flying animation runs to its end before idle takes over, and
        // whichever is due is started again when one stops.
        model_->setLoop(false);
        if (!model_->isPlaying()) {
            model_->play(away ? "fly" : "idle");
        }
        model_->update(frame);
        model_->draw();
        position_ = model_->transform.getTranslation();
        return;
    }
    pathModel_->update(dt / 3.0f);
    const bool flying = pathModel_->isPlaying();
    // Once the path has ended, savedTransform_ keeps the last pose and the owl sits there. Idle is
    // started only if it isn't already the current animation, or it would begin again at each
    // draw.
    if (flying) {
        savedTransform_ = tagTransform(*pathModel_, pathTag_);
    } else if (model_->getCurrentAnimation() != model_->getAnimation("idle")) {
        model_->play("idle");
        model_->setLoop(true);
    }
    model_->transform = turnedBy(savedTransform_, tesk::Quaternionf::fromEuler(0.0f, kPi, 0.0f));
    model_->update(flying ? 2.0f * dt : 0.25f * dt);
    model_->draw();
    position_ = model_->transform.getTranslation();
}

void Shooting::drawMaple(float dt) {
    // The height is replaced before the step: 70 for a target off the origin in x or y, otherwise
    // 10. Both are below 500, as std::clamp needs its bounds in order. The step can't take the
    // leaf below the height it heads for, and a leaf still above 500 is brought down to it.
    if (tesk::Vector3f::distance(position_, target_) > 5.0f) {
        target_.z = (target_.x != 0.0f || target_.y != 0.0f) ? 70.0f : 10.0f;
        position_ += (target_ - position_).normalized() * (120.0f * dt);
        position_.z = std::clamp(position_.z, target_.z, 500.0f);
    }
    model_->transform = tesk::Matrix4f::rotationX(kPi / 2.0f);
    model_->transform.setTranslation(position_);
    model_->update(dt);
    model_->draw();
}

void Shooting::drawOnPath(float dt) {
    // Between passes the target is neither drawn nor pickable. When the pause runs out, the new
    // pass gets a shift of 0 to 2047 in y, and the pause that follows it is chosen already; the
    // target shows from the next draw on.
    if (!pathModel_->isPlaying()) {
        pause_ -= dt;
        if (pause_ < 0.0f) {
            offset_ = {0.0f, static_cast<float>(tesk::Random::getInstance()->next() & 0x7FF), 0.0f};
            pause_ = nextPause();
            pathModel_->play("process");
            pathModel_->setLoop(false);
        }
        return;
    }
    const bool bird = subKind_ == kBird || subKind_ == kSmallBird;
    pathModel_->update(bird ? 0.25f * dt : subKind_ == kWeb ? dt / 7.0f : dt / 3.0f);
    // The tag's place is kept without the butterfly's turn or the shift, so pickCentre() has to
    // add offset_ itself.
    drawnOnPath_ = tagTransform(*pathModel_, pathTag_);
    tesk::Matrix4f at = drawnOnPath_;
    if (subKind_ == kButterfly) {
        at = turnedBy(at, tesk::Quaternionf::fromEuler(kPi / 2.0f, 0.0f, -kPi / 2.0f));
    }
    at.setTranslation(at.getTranslation() + offset_);
    model_->transform = at;
    const float scale = subKind_ == kTumbleweed || subKind_ == kButterfly ? 1.5f
                        : subKind_ == kBee                                ? 2.0f
                                                                          : 1.0f;
    model_->scale = {scale, scale, scale};
    model_->update(subKind_ == kButterfly ? dt : 2.0f * dt);
    model_->draw();
}

// Needs isComplete() to be true, as both callers check. A resting fruit is picked at position_,
// without the raise; the raise is taken off in flight too, so the centre doesn't jump on landing.
tesk::Vector3f Shooting::pickCentre() const {
    if (isOnPath()) {
        // Where the target was drawn: on its tag, shifted by this pass's offset.
        return drawnOnPath_.getTranslation() + offset_;
    }
    if (subKind_ == kOwl) {
        return model_->transform.getTranslation();
    }
    if (landing_ && (subKind_ == kApple || subKind_ == kAshberry)) {
        // Picked where it flies.
        return model_->transform.getTranslation() - kFruitRaise;
    }
    return position_;
}

void Shooting::collectPickCircles(std::vector<PickCircle>& out) {
    // A target already shot can still be offered here; click() then does nothing.
    if (!isComplete() || (isOnPath() && !isPathPlaying())) {
        return;
    }
    const float radius = subKind_ == kButterfly || subKind_ == kBee ? 35.0f : 70.0f;
    const tesk::Vector3f centre = pickCentre();
    out.push_back(PickCircle{radius, centre.x, centre.y, centre.z, pickId_});
}

void Shooting::drawPickShape() {
    tesk::Renderer* renderer = Entity::renderer();
    if (renderer == nullptr || !isComplete() || (isOnPath() && !isPathPlaying())) {
        return;
    }
    tesk::Matrix4f at;
    at.setTranslation(pickCentre());
    // The owl and the bee take the model's whole matrix, which already has the bee's shift in it.
    // The butterfly, tumbleweed and web take the tag's rotation with the shifted centre; the
    // others keep a matrix without rotation.
    if (subKind_ == kOwl || subKind_ == kBee) {
        at = model_->transform;
    } else if (subKind_ == kButterfly || subKind_ == kTumbleweed || subKind_ == kWeb) {
        at = drawnOnPath_;
        at.setTranslation(pickCentre());
    }
    const float size = subKind_ == kBird || subKind_ == kSmallBird  ? 60.0f
                       : subKind_ == kButterfly || subKind_ == kBee ? 35.0f
                                                                    : 70.0f;
    drawPickSphere(*renderer, pickId_, at, size);
}

}  // namespace vek
