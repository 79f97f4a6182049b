/*
 * Plays one particle effect by driving its handle in the particle kit. A new emitter is in the
 * update state with a restart pending, so its first update puts it in its start state before the
 * kit is advanced. setState decides whether the effect starts over, carries on or winds down, and
 * update falls back to stop once the kit reports the end. render pulls portions of quads from the
 * kit and passes them to an atlas in batches.
 */
#include "graphics/MP_Emitter.h"

#include "graphics/MP_Atlas.h"
#include "graphics/MP_Copy.h"
#include "graphics/MP_Manager.h"

namespace tesk {

MP_Emitter::MP_Emitter(int handle, MP_Manager& manager) : handle_(handle), manager_(manager) {}

// The copy's use is given back before the handle is unloaded, and the manager and its kit must
// still be alive for both.
MP_Emitter::~MP_Emitter() {
    if (copy_ != nullptr) {
        copy_->release();
    }
    manager_.getKit().unload(handle_);
}

// Meant for an emitter that holds no copy yet, as in the manager's duplicateEmitter. Null leaves
// it without one, and restart then asks the manager for a copy if the kit allows it.
void MP_Emitter::adoptCopy(MP_Copy* copy) {
    copy_ = copy;
    if (copy_ != nullptr) {
        copy_->use(*this);
    }
}

// The handle, the copy and the pending restart are left alone, so a new duplicate restarts at its
// first update even when its source has already done so.
void MP_Emitter::copyStateFrom(const MP_Emitter& source) {
    state_ = source.state_;
    atlasReady_ = source.atlasReady_;
    filePath_ = source.filePath_;
}

// Goes back to the start state unless a restart is pending, which update will carry out, or the
// effect is still live. Going from interrupt to update while the kit runs therefore carries on,
// but leaving stop starts over.
void MP_Emitter::startCheck(int previous) {
    particles::ParticleKit& kit = manager_.getKit();
    if (restartPending_ || (previous != kStop && kit.isRunning(handle_))) {
        return;
    }
    if (copy_ != nullptr) {
        copy_->toStartState(*this);
    } else {
        // Without a copy the kit's own restart gives the same start state.
        kit.restart(handle_);
    }
}

void MP_Emitter::setState(int state) {
    if (state == state_ || state < kStop || state > kInterrupt) {
        return;
    }
    particles::ParticleKit& kit = manager_.getKit();
    const int previous = state_;
    switch (state) {
        case kStop:
            if (previous != kInterrupt) {
                kit.stop(handle_);
            }
            break;
        case kUpdate:
            if (kit.getInterrupt(handle_)) {
                kit.setInterrupt(handle_, false);
            }
            startCheck(previous);
            break;
        default:
            startCheck(previous);
            // Set after the start check, so the flag applies to the effect as restarted.
            kit.setInterrupt(handle_, true);
            break;
    }
    state_ = state;
}

void MP_Emitter::restart() {
    particles::ParticleKit& kit = manager_.getKit();
    if (kit.allowsCopies(handle_)) {
        if (copy_ == nullptr) {
            copy_ = manager_.findOrMakeCopy(handle_);
            copy_->use(*this);
        }
        copy_->toStartState(*this);
    } else {
        kit.restart(handle_);
    }
    restartPending_ = false;
}

void MP_Emitter::update(double stepMs) {
    if (state_ != kUpdate && state_ != kInterrupt) {
        return;
    }
    if (restartPending_) {
        restart();
    }
    particles::ParticleKit& kit = manager_.getKit();
    // An emitter that does not follow the caller's time is advanced by the kit's own frame time
    // instead.
    if (!kit.followsCallerTime(handle_)) {
        stepMs = kit.ownFrameTime(handle_);
    }
    if (kit.update(handle_, stepMs)) {
        setState(kStop);
    }
}

int MP_Emitter::render() {
    particles::ParticleKit& kit = manager_.getKit();
    if (state_ == kStop || !kit.isRunning(handle_)) {
        return 0;
    }
    particles::ParticleKit::Portion portion = kit.prepareDraw(handle_);
    MP_Atlas* atlas = manager_.getAtlas(portion.atlas);
    if (portion.count == 0 || atlas == nullptr) {
        return 0;
    }
    int total = 0;
    particles::ParticleKit::Quad quad;
    atlas->beginDraw(this);
    while (portion.count > 0) {
        // The intense setting belongs to a portion, so each portion gets its own batch. The atlas
        // is chosen once, from the first portion.
        atlas->beginBatch();
        atlas->setIntense(portion.intense);
        for (int i = 0; i < portion.count && kit.nextQuad(handle_, quad); ++i) {
            atlas->drawParticle(quad);
        }
        atlas->endBatch();
        total += portion.count;
        portion = kit.nextPortion(handle_);
    }
    atlas->endDraw();
    return total;
}

Vector3f MP_Emitter::getPosition() const {
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    manager_.getKit().getPosition(handle_, xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

void MP_Emitter::setPosition(const Vector3f& position) {
    particles::ParticleKit& kit = manager_.getKit();
    const float xyz[3] = {position.x, position.y, position.z};
    // The position mode is turned on just for the call and then put back, so moving an emitter
    // does not change its mode. setDirection does the same with the direction mode.
    const bool off = !kit.getPositionMode(handle_);
    if (off) {
        kit.setPositionMode(handle_, true);
    }
    kit.setPosition(handle_, xyz);
    if (off) {
        kit.setPositionMode(handle_, false);
    }
}

void MP_Emitter::movePosition(const Vector3f& offset) {
    setPosition(getPosition() + offset);
}

Quaternionf MP_Emitter::getDirection() const {
    float q[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    manager_.getKit().getDirection(handle_, q);
    return {q[0], q[1], q[2], q[3]};
}

void MP_Emitter::setDirection(const Quaternionf& direction) {
    particles::ParticleKit& kit = manager_.getKit();
    const float q[4] = {direction.x, direction.y, direction.z, direction.w};
    const bool off = !kit.getDirectionMode(handle_);
    if (off) {
        kit.setDirectionMode(handle_, true);
    }
    kit.setDirection(handle_, q);
    if (off) {
        kit.setDirectionMode(handle_, false);
    }
}

void MP_Emitter::setScale(float scale) {
    if (scale > 0.0f) {
        manager_.getKit().setScale(handle_, scale);
    }
}

float MP_Emitter::getScale() const {
    return manager_.getKit().getScale(handle_);
}

}  // namespace tesk
