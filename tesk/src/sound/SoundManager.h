#pragma once
// The engine's sound service: it owns every sound it made (its list) and applies the two user
// volumes, effects and music, to them. The device manager creates one implementation at start-up,
// keeps it for the whole run and calls onFrame() once per frame; the content manager asks it for
// sounds and hands them back through removeSound(). This base has no device: it makes no sounds.
#include <atomic>
#include <vector>

#include "core/CriticalSection.h"

namespace tesk {

class ResourceData;
class Sound;

class SoundManager {
public:
    // The implementation the device manager creates, by this number.
    static constexpr int kTypeUndefined = 0;
    static constexpr int kTypeOpenAL = 2;

    // Sound categories: which user volume a sound follows.
    static constexpr int kCategoryEffect = 1;
    static constexpr int kCategoryMusic = 2;

    SoundManager();
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    int getType() const { return type_; }
    // Whether a sound device came up; without one every sound is an empty, silent one.
    virtual bool isInitialized() const;
    // The per-frame step; main thread, called by the device manager after drawing.
    virtual void onFrame();
    // Lets go of the device; sounds made before stay listed.
    virtual void shutdown();

    // A new sound made from the record's bytes and listed in the manager, which owns it: give it
    // back with removeSound(). Null when the record holds no sound format the manager knows.
    virtual Sound* CreateSound2D(ResourceData& record);
    virtual Sound* CreateSound3D(ResourceData& record);
    // Empties the list without deleting the sounds (their owner then is the caller).
    virtual void clearSounds();
    // One step of the sound thread: refills streams, advances fades, applies the volumes.
    virtual void update();
    virtual void stopAll();
    // Stops and deletes a listed sound; a sound not in the list is left alone (false).
    virtual bool removeSound(Sound* sound);

    virtual void pauseAll();
    virtual void resumeAll();
    virtual void pauseMusic();
    virtual void resumeMusic();

    // Stored at once; the sound thread applies them at its next step.
    virtual void setSoundVolume(float volume);
    virtual void setMusicVolume(float volume);
    virtual float getSoundVolume() const;
    virtual float getMusicVolume() const;

    // The window as the device manager last saw it: full screen or not, and whether the game is
    // in the foreground with the session unlocked. The sound thread fades the game out while it
    // is not; any thread may call this.
    void setWindowActivity(bool fullScreen, bool active);

    // Number of listed sounds.
    size_t soundCount() const;

protected:
    // Stops and deletes every listed sound; for the destructors, before the device goes.
    void deleteSounds();
    // Runs op on every listed sound under the sound lock.
    template <typename Op>
    void forEachSound(Op op) {
        soundLock_.enter();
        for (Sound* sound : sounds_) {
            op(sound);
        }
        soundLock_.leave();
    }

    int type_ = kTypeUndefined;
    bool initialized_ = false;
    // Guards the list and every streaming sound's stream; the sound thread holds it for a whole step.
    mutable CriticalSection soundLock_;
    std::vector<Sound*> sounds_;
    std::atomic<float> soundVolume_{1.0f};
    std::atomic<float> musicVolume_{0.7f};
    std::atomic<bool> fullScreen_{false};
    std::atomic<bool> windowActive_{true};
};

}  // namespace tesk
