#pragma once
// One emitter of the particle manager: its kit handle, play state (0 stop, 1 update,
// 2 interrupt: no new particles, the live ones play out), pending restart and start-state copy.
// The manager owns its emitters; an emitter holds one use of its copy.
#include <string>

#include "core/Quaternionf.h"
#include "core/Vector3f.h"
#include "core/WString.h"

namespace tesk {

class MP_Copy;
class MP_Manager;

class MP_Emitter {
public:
    enum State : int { kStop = 0, kUpdate = 1, kInterrupt = 2 };

    MP_Emitter(int handle, MP_Manager& manager);
    virtual ~MP_Emitter();
    MP_Emitter(const MP_Emitter&) = delete;
    MP_Emitter& operator=(const MP_Emitter&) = delete;

    void setState(int state);
    int getState() const { return state_; }
    void update(double stepMs);
    // Particles drawn through the current particle device.
    int render();
    void restart();

    Vector3f getPosition() const;
    void setPosition(const Vector3f& position);
    void movePosition(const Vector3f& offset);
    Quaternionf getDirection() const;
    void setDirection(const Quaternionf& direction);
    // Only values above 0 are taken.
    void setScale(float scale);
    float getScale() const;

    int getHandle() const { return handle_; }
    void setHandle(int handle) { handle_ = handle; }
    bool isRestartPending() const { return restartPending_; }
    MP_Copy* getCopy() const { return copy_; }
    // Takes one use of the copy (the manager's duplicate).
    void adoptCopy(MP_Copy* copy);
    bool isAtlasReady() const { return atlasReady_; }
    void setAtlasReady(bool ready) { atlasReady_ = ready; }
    const WString& getFilePath() const { return filePath_; }
    void setFilePath(const WString& path) { filePath_ = path; }
    void copyStateFrom(const MP_Emitter& source);

private:
    void startCheck(int previous);

    int handle_;
    MP_Manager& manager_;
    int state_ = kUpdate;
    bool restartPending_ = true;
    MP_Copy* copy_ = nullptr;
    bool atlasReady_ = false;
    WString filePath_;
};

}  // namespace tesk
