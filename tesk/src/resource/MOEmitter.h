#pragma once
// A particle effect bound to a model tag (smoke from a chimney, sparks from a machine): owns one
// emitter copied from the particle manager's templates and moves it with the tag at every
// update. The manager owns the emitter object; this removes it from the manager when it is
// replaced or destroyed. The model, its tag and the manager must outlive this object.
#include <string>

#include "core/Quaternionf.h"
#include "core/Vector3f.h"
#include "resource/MOObject.h"

namespace tesk {

class MP_Emitter;
class MP_Manager;

class MOEmitter : public MOObject {
public:
    // Modes of setMode: the effect loops, or plays once and deactivates at its end.
    enum Mode : int { kModeLoop = 0, kModeOnce = 1 };

    // manager: the particle manager the effects come from; null takes the game's.
    MOEmitter(MOModel* model, const std::string& tagName, MP_Manager* manager = nullptr);
    ~MOEmitter() override;

    // Copies the named effect from the library; naming the effect this emitter plays already
    // restarts it. An unknown name is logged and leaves no particle emitter.
    void setParticlesEffectName(const std::string& name);
    // Restarts the effect and lets it play (true) or stops it (false).
    void setActive(bool active);
    // Modes other than 0 and 1 are only stored. Ignored without a particle emitter.
    void setMode(int mode);
    // Puts the emitter where the tag is, turned as the tag is and sized by its scale.
    void update() override;

    bool isActive() const { return active_; }
    int getMode() const { return mode_; }
    const std::string& getEffectName() const { return effectName_; }
    // Null until an effect is found.
    MP_Emitter* getParticleEmitter() const { return emitter_; }

private:
    void removeParticleEmitter();

    MP_Manager* manager_;
    Vector3f lastPosition_;
    Quaternionf lastRotation_;
    bool active_ = false;
    MP_Emitter* emitter_ = nullptr;
    std::string effectName_;
    int mode_ = kModeOnce;
    float scale_ = 1.0f;
};

}  // namespace tesk
