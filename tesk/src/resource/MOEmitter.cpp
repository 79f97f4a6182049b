/*
 * Keeps a private copy of a particle effect on a model's tag. setParticlesEffectName makes the
 * copy, and has to come before setActive and setMode, which do nothing without one. From then on
 * update works out the tag's place in the world, passes on position, direction and scale, and
 * deactivates the effect once it has ended. The last position and rotation are remembered between
 * updates so that only changes are passed on.
 */
#include "resource/MOEmitter.h"

#include "core/Log.h"
#include "core/Matrix4f.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"
#include "graphics/Renderer.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace tesk {

MOEmitter::MOEmitter(MOModel* model, const std::string& tagName, MP_Manager* manager)
    : MOObject(model, tagName), manager_(manager != nullptr ? manager : MP_Manager::getInstance()) {}

MOEmitter::~MOEmitter() {
    // An emitter whose effect was never found has nothing to give back.
    if (emitter_ != nullptr) {
        emitter_->setState(MP_Emitter::kStop);
        if (manager_->deleteEmitter(emitter_->getHandle()) != MP_Manager::kSuccess) {
            Log::error("MOEmitter::~MOEmitter() Emitter deletion problem\n");
        }
    }
}

void MOEmitter::removeParticleEmitter() {
    if (emitter_ != nullptr) {
        manager_->deleteEmitter(emitter_->getHandle());
        // Cleared so that the destructor does not delete the same emitter a second time.
        emitter_ = nullptr;
    }
}

void MOEmitter::setParticlesEffectName(const std::string& name) {
    if (emitter_ != nullptr && effectName_ == name) {
        emitter_->setState(MP_Emitter::kInterrupt);
        emitter_->restart();
        return;
    }
    // A zero last position tells update that the new copy has not been placed yet.
    lastPosition_ = Vector3f();
    lastRotation_ = Quaternionf();
    removeParticleEmitter();
    effectName_ = name;
    MP_Emitter* effect = manager_->getEmitterByName(name);
    if (effect == nullptr) {
        Log::error("MOTag::setParticlesEffectName() Effect '%s' did not found\n", name);
        return;
    }
    // The emitter found by name serves as a template; the copy gets its own handle, so the modes
    // and state set below apply to this object's emitter.
    const int handle = manager_->duplicateEmitter(effect->getHandle());
    emitter_ = manager_->getEmitter(handle);
    if (emitter_ == nullptr) {
        return;
    }
    // Bound to the position and direction set from here, not to the library's own.
    particles::ParticleKit& kit = manager_->getKit();
    kit.setPositionMode(handle, true);
    kit.setDirectionMode(handle, true);
    kit.setTimePosition(handle, 0.0);
    emitter_->setState(MP_Emitter::kInterrupt);
}

void MOEmitter::setActive(bool active) {
    if (emitter_ == nullptr) {
        return;
    }
    emitter_->restart();
    active_ = active;
    emitter_->setState(active ? MP_Emitter::kUpdate : MP_Emitter::kStop);
}

void MOEmitter::setMode(int mode) {
    if (emitter_ == nullptr) {
        return;
    }
    mode_ = mode;
    if (mode == kModeLoop || mode == kModeOnce) {
        using Kit = particles::ParticleKit;
        const int loop = mode == kModeLoop ? Kit::kAlwaysLoop : Kit::kNeverLoop;
        manager_->getKit().setLoopMode(emitter_->getHandle(), loop);
    }
}

void MOEmitter::update() {
    if (emitter_ == nullptr || tag_ == nullptr || model_ == nullptr) {
        return;
    }
    const int state = emitter_->getState();
    // A stopped emitter is left alone, so after setActive(false) updates do nothing until the
    // effect is started again.
    if (state != MP_Emitter::kUpdate && state != MP_Emitter::kInterrupt) {
        return;
    }
    // The model's world matrix as its draw forms it, scale included, so the effect sits on the
    // tag of the model as drawn.
    Matrix4f world = model_->transform;
    const float factors[3] = {model_->scale.x, model_->scale.y, model_->scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each of the first three rows is multiplied by its axis factor, so scaling comes
            // before the model's own rotation; the last row is left as it is. Row 1, column 2 is
            // element 6.
            world[row * 4 + column] *= factors[row];
        }
    }
    Renderer* renderer = model_->getRenderer();
    // Combines the model's matrix with the renderer's current world matrix and reads the product
    // back. The push needs the pop at the end, so nothing in between may return early. Without a
    // renderer the model's matrix is used alone.
    if (renderer != nullptr) {
        renderer->pushMatrix();
        renderer->multiplyMatrix(Renderer::kWorld, world);
        renderer->getMatrix(Renderer::kWorld, world);
    }

    const Vector3f position = Vector3f::transform(tag_->position, world);
    // The first placement is absolute; later ones pass only the distance moved since the last
    // update.
    if (lastPosition_ == Vector3f()) {
        emitter_->setPosition(position);
    } else {
        emitter_->movePosition(position - lastPosition_);
    }
    lastPosition_ = position;
    if (tag_->rotation != lastRotation_) {
        emitter_->setDirection(tag_->rotation);
        lastRotation_ = tag_->rotation;
    }
    // The emitter takes one size, so the three axes are averaged: a tag scale of 1, 2, 3 gives 2
    // when scale_ is 1.
    emitter_->setScale((tag_->scale.x + tag_->scale.y + tag_->scale.z) * scale_ / 3.0f);

    const particles::ParticleKit& kit = manager_->getKit();
    const int handle = emitter_->getHandle();
    // A restart still pending is not taken for the end, even though the kit is not running the
    // effect.
    const bool finished = !emitter_->isRestartPending() && !kit.isRunning(handle);
    if (finished || (mode_ == kModeOnce && kit.playedToEnd(handle))) {
        setActive(false);
    }

    if (renderer != nullptr) {
        renderer->popMatrix();
    }
}

}  // namespace tesk
