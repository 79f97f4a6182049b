/*
 * Runs a mole that comes up beside a product on the field, holds it and either escapes or is
 * beaten by clicks. attachProduct ties the two together, draw places the mole once the product has
 * landed and then carries the product on the mole's tag, and update moves the states on, mostly
 * when an animation has ended. A click lowers the hit counter of the mole's variant; at 0 the
 * product goes back to where it lay and the mole leaves. Since draw also drops lost products and
 * changes the state, both calls are needed each frame.
 */
#include "model/Mole.h"

#include <numbers>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Quaternionf.h"
#include "core/Random.h"
#include "core/Stopwatch.h"
#include "graphics/Renderer.h"
#include "model/FieldEntityTools.h"
#include "model/Item.h"
#include "resource/MOEmitter.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"

namespace vek {

namespace {

constexpr float kStep = 0.03333954f;
constexpr int32_t kRsCullClockwise = 27;
constexpr int32_t kRsCullNone = 29;
constexpr const char* kCaller = "Mole::Mole()";

// The turn of a mole that faces the product beside it.
tesk::Quaternionf facingProduct() {
    // A quarter turn, given to the mole, its mound and the product it holds, so that all three
    // stay aligned.
    return tesk::Quaternionf::fromEuler(0.0f, -std::numbers::pi_v<float> / 2.0f, 0.0f);
}

}  // namespace

Mole::Mole(int variant) : Entity(kMole) {
    stopwatch_ = std::make_unique<tesk::Stopwatch>(kStep);
    variant_ = variant == kRandom ? tesk::randomInt(0, 2) : variant;
    if (variant_ < kPlain || variant_ > kHelmet) {
        tesk::Log::warning("Mole::Mole() Unknown variant %d; a plain mole comes\n", variant);
        variant_ = kPlain;
    }
    const std::string animations = "store/models/animation/";
    model_ = loadFieldModel(
        kCaller, "store/models/mole.mob",
        {animations + "mole_grab.mobsa", animations + "mole_in.mobsa", animations + "mole_out.mobsa",
         animations + "mole_hit.mobsa", animations + "mole_idle.mobsa", animations + "mole_hide.mobsa",
         animations + "mole_shake_off.mobsa"});
    groundModel_ =
        loadFieldModel(kCaller, "store/models/mole_ground.mob",
                       {animations + "mole_ground_grab.mobva", animations + "mole_ground_in.mobva",
                        animations + "mole_ground_out.mobva", animations + "mole_ground_hit.mobva",
                        animations + "mole_ground_idle.mobva", animations + "mole_ground_hide.mobva"});
    if (variant_ != kPlain) {
        const std::string armour = variant_ == kBucket ? "mole_bucket" : "mole_helmet";
        armourModel_ =
            loadFieldModel(kCaller, "store/models/" + armour + ".mob", {animations + armour + ".mobva"});
    }
    starsModel_ = loadFieldModel(kCaller, "store/models/head_stars.mob", {animations + "head_stars"});
    if (starsModel_) {
        starsModel_->SetAnimation("process");
    }
    coinModel_ = loadFieldModel(kCaller, "store/models/hit_coin", {animations + "hit_coin.mobva"});
    for (auto& effect : auxModels_) {
        effect = loadFieldModel(kCaller, "store/models/mole_hit_effect.mob",
                                {animations + "mole_hit_effect.mobva"});
    }
    sounds_.LoadSound("store/sounds/sfx_mole_kick.wav", "mole_hit");
    sounds_.LoadSound("store/sounds/sfx_mole.wav", "mole_in");
    sounds_.LoadSound("store/sounds/sfx_mole_coins.wav", "sfx_mole_coins");
    sounds_.LoadSound("store/sounds/sfx_mole_laugh.wav", "sfx_mole_laugh");
    sounds_.LoadSound("store/sounds/sfx_mole_still.wav", "sfx_mole_still");
    if (model_) {
        headTag_ = model_->getTag("tag_mole_head");
        auto emitter = std::make_unique<tesk::MOEmitter>(model_.get(), "tag_mole_head");
        emitter->setParticlesEffectName("mole_hit");
        emitter->setActive(false);
        emitters_.set("drop", std::move(emitter));
    }
    // The first pose shows the mole still in its hole.
    for (tesk::MOModel* model : {model_.get(), groundModel_.get()}) {
        if (model != nullptr) {
            model->play("in");
            model->setLoop(false);
            model->update(0.1f);
        }
    }
    if (armourModel_) {
        armourModel_->update(0.0f);
    }
}

Mole::~Mole() {
    // The product outlives the mole; it must not tell a mole that is gone.
    if (carried_ != nullptr) {
        carried_->removeRelatedObject(this);
    }
    starsModel_.reset();
    coinModel_.reset();
    armourModel_.reset();
    groundModel_.reset();
    model_.reset();
    stopwatch_.reset();
}

// Takes a product, or with null gives the present one back. Taking another product first returns
// the old one to its home. The mole does not own the product, so it registers as a related object
// and lets onEntityDestroyed clear the pointer.
void Mole::attachProduct(Item* item) {
    if (item != nullptr) {
        if (carried_ != nullptr && carried_ != item) {
            attachProduct(nullptr);
        }
        itemHome_ = item->getPosition();
        carried_ = item;
        item->setHolder(this, true);
        item->addRelatedObject(this);
        return;
    }
    if (carried_ != nullptr) {
        carried_->setHolder(nullptr, false);
        // While held, the product is moved through its model's transform, so it is set back
        // explicitly to the place noted before the mole took it.
        carried_->setPosition(itemHome_.x, itemHome_.y, itemHome_.z);
        carried_->removeRelatedObject(this);
        carried_ = nullptr;
    }
}

// Lets go without moving the product, unlike attachProduct(nullptr), because the player's
// collecting has already taken charge of it. carried_ must not be null.
void Mole::release() {
    carried_->setHolder(nullptr, false);
    carried_->removeRelatedObject(this);
    carried_ = nullptr;
}

bool Mole::awaitsLanding() const {
    return !grabbed_ && carried_ != nullptr &&
           (carried_->getState() == Item::kThrown || carried_->getState() == Item::kDropped);
}

void Mole::onEntityDestroyed(Entity* entity) {
    if (entity == carried_) {
        // Just forgets the pointer: calling back into a product that is being destroyed would not
        // be sound.
        carried_ = nullptr;
    }
}

bool Mole::isHittable() const {
    return state_ != kGoingDown && state_ != kLeaving && state_ != kEscaped;
}

bool Mole::bothStopped() const {
    // A model that failed to load counts as stopped, so the states still advance to the end
    // instead of waiting for an animation that cannot play.
    return (!model_ || !model_->isPlaying()) && (!groundModel_ || !groundModel_->isPlaying());
}

void Mole::playBoth(const char* animation) {
    for (tesk::MOModel* model : {model_.get(), groundModel_.get()}) {
        if (model != nullptr) {
            model->play(animation);
            model->setLoop(false);
        }
    }
}

void Mole::playSound(const char* name, float volume) {
    if (tesk::Sound* sound = sounds_.getSound(name)) {
        sound->setVolume(volume);
        sound->play();
    }
}

void Mole::update() {
    if (getHitsLeft() == 0) {
        // A beaten mole drops the product back where it lay.
        attachProduct(nullptr);
    }
    // The states stand still while the held product cannot be picked. A mole without a product
    // always goes on, so a beaten one can finish leaving.
    if (carried_ == nullptr || carried_->isPickable()) {
        step();
    }
}

// Makes at most one change of state per call. A state that starts an animation moves on at once,
// so the animation is not restarted on every update, and a following state waits for it to end.
void Mole::step() {
    switch (state_) {
        case kSpawned:
            state_ = kEmerging;
            break;
        case kEmerging:
            playBoth("in");
            playSound("mole_in");
            playSound("sfx_mole_laugh");
            state_ = kUp;
            break;
        case kUp:
            if (bothStopped()) {
                playBoth("idle");
                playSound("sfx_mole_laugh");
                state_ = kSettling;
            }
            break;
        case kSettling:
            if (bothStopped()) {
                state_ = kStartIdle;
            }
            break;
        case kStartIdle:
            if (bothStopped()) {
                playBoth("idle");
                idleStart_ = now();
                state_ = kIdle;
            }
            break;
        case kIdle:
        case kIdleAgain:
            if (model_ && !model_->isPlaying()) {
                // A draw of up to 5 repeats the idle pose, a higher one shakes the mole. Only the
                // mole's own model is asked, as the mound is loaded without a "shake_off"
                // animation.
                model_->play(tesk::randomInt(0, 10) <= 5 ? "idle" : "shake_off");
                model_->setLoop(false);
            }
            // The stay counts from the last pass through kStartIdle. An armoured mole that
            // survives a hit returns there, so each such hit gives it a full new stay.
            if (now() - idleStart_ > stay_) {
                playSound("sfx_mole_still");
                state_ = kLeaving;
            }
            break;
        case kHit:
            playBoth("hit");
            state_ = kStunned;
            break;
        case kStunned:
            if (bothStopped()) {
                if (getHitsLeft() == 0) {
                    armourModel_.reset();
                    state_ = kLeaving;
                } else if (variant_ != kPlain) {
                    state_ = kStartIdle;
                }
            }
            break;
        case kLeaving:
            // The counter decides the ending: a mole with hits left hides and escapes, a beaten
            // one plays "out" with the coins. A click that takes the last hit before this step
            // still counts as beating it.
            if (getHitsLeft() > 0) {
                playBoth("hide");
            } else {
                playBoth("out");
                if (coinModel_) {
                    coinModel_->play("process");
                    coinModel_->setLoop(false);
                }
                playSound("sfx_mole_coins", 2.0f);
            }
            state_ = kGoingDown;
            break;
        case kGoingDown:
            if (bothStopped()) {
                if (getHitsLeft() == 0) {
                    armourModel_.reset();
                    state_ = kKnockedOut;
                } else {
                    state_ = kEscaped;
                }
            }
            break;
        case kKnockedOut:
        case kEscaped:
            if (bothStopped()) {
                Die();
            }
            break;
        default:
            break;
    }
}

void Mole::click() {
    if (state_ == kEscaped) {
        return;
    }
    int& hits = hitsLeft_[static_cast<size_t>(variant_)];
    if (isHittable()) {
        if (hits == 0) {
            state_ = kLeaving;
            return;
        }
        // In these states the hit animation is not started anew, but the counter below still
        // drops, so quick clicks on a stunned mole wear it down all the same.
        if (state_ != kSettling && state_ != kStunned && state_ != kEmerging && state_ != kKnockedOut &&
            state_ != kHit) {
            state_ = kHit;
        }
    }
    // The counter stops at 0: a leaving mole hit again only sounds and sees stars.
    if (hits > 0) {
        // One flash per count before the hit: 1 to 5, within the six models.
        const int before = hits--;
        // The count before the hit picks the model: with 3 hits left, model 3 flashes and the
        // counter becomes 2. Successive hits thus use different models and their flashes can
        // overlap.
        if (tesk::MOModel* flash = auxModels_[static_cast<size_t>(before)].get();
            flash != nullptr && !flash->isPlaying()) {
            flash->play("process");
            flash->setLoop(false);
        }
    }
    playSound("mole_hit");
    if (starsModel_ && !starsModel_->isPlaying()) {
        starsModel_->play("process");
        starsModel_->setLoop(false);
    }
    // Starts only from the armour's first frame at rest, so a click in the middle of the animation
    // does not restart it.
    if (armourModel_ && armourModel_->getFrame() == 0 && !armourModel_->isPlaying()) {
        armourModel_->play("process");
        armourModel_->setLoop(false);
    }
}

void Mole::draw(bool) {
    tesk::Renderer* r = renderer();
    if (r == nullptr || !model_) {
        return;
    }
    // Every early return below must pop this matrix again, or the shift would carry over to
    // whatever is drawn next.
    r->pushMatrix();
    if (carried_ != nullptr) {
        if (carried_->isDead()) {
            carried_->removeRelatedObject(this);
            carried_ = nullptr;
            state_ = kLeaving;
        } else if (carried_->getState() == Item::kPickedUp || carried_->getState() == Item::kCollected) {
            // The player took it.
            release();
            // Nothing is drawn in this frame. In the next one carried_ is null, and the branch
            // further down sends the mole away.
            r->popMatrix();
            return;
        }
    }
    if (awaitsLanding()) {
        // The mole waits underground for the product to land: coming up where it is in the air
        // would leave the mole standing on the building's top, and the product's home there.
        r->popMatrix();
        return;
    }
    if (carried_ != nullptr) {
        if (!grabbed_) {
            tesk::MOModel* item = carried_->getModel();
            const tesk::Vector3f at = carried_->getPosition();
            // Noted again because the product may have been thrown or dropped since attachProduct;
            // its home must be the spot where it landed.
            itemHome_ = at;
            // The mole stands beside the product, shifted by the product's size: at x 300 with a
            // size of 40 it comes up at x 260.
            position_ = {at.x - (item != nullptr ? item->getMaxSizeXY() : 0.0f), at.y, at.z};
            // Each turn builds on the transform already there, so it is applied once, guarded by
            // grabbed_; repeated every frame it would add up.
            model_->transform = turnedBy(model_->transform, facingProduct());
            if (groundModel_) {
                groundModel_->transform = turnedBy(groundModel_->transform, facingProduct());
            }
            grabbed_ = true;
        }
    } else if (state_ != kGoingDown && state_ != kLeaving && state_ != kKnockedOut && state_ != kEscaped) {
        state_ = kLeaving;
    }
    r->translate(position_.x, position_.y, position_.z);
    const float dt = realFrameSeconds();
    model_->update(dt);
    if (groundModel_) {
        groundModel_->update(dt);
    }
    // Moles share their model's tags: the product's tag is read in this mole's own pose, right
    // after its update.
    if (tesk::MOModel* item = carried_ != nullptr ? carried_->getModel() : nullptr) {
        // The product rides on the mole's tag, where the mole stands.
        const tesk::Matrix4f onTag =
            tesk::Matrix4f::scaling(0.6f, 0.6f, 0.6f) * tagTransform(*model_, model_->getTag("tag_product"));
        tesk::Matrix4f placed = turnedBy(onTag, facingProduct());
        // The mole's own parts get position_ from the renderer's translate, but the product's
        // transform must contain it. The offset is taken from the tag before the turn, so turning
        // the product does not shift it.
        placed.setTranslation(onTag.getTranslation() + position_);
        item->transform = placed;
    }
    model_->draw();
    if (coinModel_ && coinModel_->isPlaying()) {
        coinModel_->transform = model_->transform;
        coinModel_->scale = {2, 2, 2};
        coinModel_->update(dt);
        coinModel_->draw();
    }
    if (groundModel_) {
        groundModel_->draw();
    }
    for (auto& effect : auxModels_) {
        if (effect) {
            r->setRenderState(kRsCullNone, 1);
            effect->update(dt);
            effect->scale = {5, 5, 5};
            effect->draw();
            // The culling mode is shared renderer state, so it is put back for the models drawn
            // afterwards.
            r->setRenderState(kRsCullClockwise, 1);
        }
    }
    if (starsModel_ && starsModel_->isPlaying()) {
        r->setRenderState(kRsCullNone, 1);
        starsModel_->transform = model_->transform;
        starsModel_->transform.setTranslation(model_->transform.getTranslation() - tesk::Vector3f(0, 0, 98));
        starsModel_->scale = {1.5f, 1.5f, 1.5f};
        starsModel_->update(tesk::DeviceManager::getInstance()->getFrameTime());
        starsModel_->draw();
        r->setRenderState(kRsCullClockwise, 1);
    }
    if (armourModel_ && state_ != kLeaving && state_ != kKnockedOut) {
        // Read after this mole's update, so the armour sits on the head in the current pose.
        armourModel_->transform = tagTransform(*model_, headTag_);
        armourModel_->update(dt);
        armourModel_->draw();
    }
    emitters_.updateAll();
    r->popMatrix();
}

void Mole::collectPickCircles(std::vector<PickCircle>& out) {
    // A mole still waiting for its product to land cannot be picked, as draw has not yet placed
    // it. The radius matches the sphere in drawPickShape; change both together.
    if (model_ && !awaitsLanding()) {
        out.push_back(PickCircle{70.0f, position_.x, position_.y, position_.z, pickId_});
    }
}

void Mole::drawPickShape() {
    tesk::Renderer* r = renderer();
    if (r == nullptr || !model_ || awaitsLanding()) {
        return;
    }
    tesk::Matrix4f at;
    at.setTranslation(position_);
    drawPickSphere(*r, pickId_, at, 70.0f);
}

}  // namespace vek
