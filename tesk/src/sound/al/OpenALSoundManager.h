#pragma once
// The sound manager over OpenAL (through freealut): WAV effects and streamed Ogg music. A sound
// thread refills the streams, advances fades and applies the volumes every 5 ms. Without a
// sound device it logs once and hands out silent empty sounds. The device manager creates it
// once; destruction (or the end of the process) stops the thread before the device goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "resource/ResourceData.h"
#include "sound/SoundManager.h"

namespace tesk {

class OpenALSoundManager : public SoundManager {
public:
    // The sound thread's period.
    static constexpr int kUpdatePeriodMs = 5;
    // How far the background fade moves per sound and step in a window.
    static constexpr float kActivityFadeStep = 1.0f / 540.0f;

    // None starts no device at all: the manager behaves as on a machine without sound.
    enum class Device { Default, None };

    explicit OpenALSoundManager(Device device = Device::Default);
    ~OpenALSoundManager() override;

    void shutdown() override;
    Sound* CreateSound2D(ResourceData& record) override;
    Sound* CreateSound3D(ResourceData& record) override;
    void update() override;

    // The sound for bytes held in memory, as CreateSound2D makes it for a record of this name
    // and kind (the resource kind of its extension).
    Sound* createSound(const std::string& name, ResourceKind kind, const uint8_t* data, size_t size,
                       bool is3D);

    // Whether the sound thread runs.
    bool isThreadRunning() const;
    float getActivityFade() const;

private:
    struct Thread;

    void Initialization(Device device);
    void stopThread();
    float stepActivityFade();

    float activityFade_ = 1.0f;
    bool warnedUninitialized_ = false;
    bool alutStarted_ = false;
    std::shared_ptr<Thread> thread_;
};

}  // namespace tesk
