#pragma once
// One playable sound. The sound manager makes every sound, lists it and owns it; the content
// manager caches it by name and gives it back to the manager, never deleting it itself. This
// base is silent and does nothing; WAV effects and Ogg music streams derive from it.
#include "core/Vector3f.h"
#include "resource/IContent.h"

namespace tesk {

class Sound : public IContent {
public:
    Sound() = default;
    ~Sound() override = default;

    // The sound thread's step: refills a stream or advances a fade-out; called under the sound lock.
    virtual void update() {}
    virtual void play() {}
    virtual void playLooped() {}
    // Plays once and fades out towards the end.
    virtual void playFadeOut() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void stop() {}
    // Length in milliseconds.
    virtual int getLength() const { return 0; }
    // Sets the sound's own volume; the gain is that times the category volume (and the fade).
    virtual void setVolume(float volume) {}
    virtual float getVolume() const { return 0.0f; }
    virtual void setPosition(float x, float y, float z) {}
    virtual void setVelocity(float x, float y, float z) {}
    virtual bool queryPlaying() const { return false; }
    // As last set (zero for a sound that ignores them).
    Vector3f getPosition() const { return position_; }
    Vector3f getVelocity() const { return velocity_; }

    // Which user volume the sound follows (SoundManager::kCategoryEffect/kCategoryMusic); 0 none.
    int getCategory() const { return category_; }
    // The user volume of the category times the background fade; set by the sound thread.
    void setCategoryVolume(float volume) { categoryVolume_ = volume; }
    bool is3D() const { return is3D_; }
    void set3D(bool is3D) { is3D_ = is3D; }

protected:
    int category_ = 0;
    float categoryVolume_ = 1.0f;
    bool is3D_ = false;
    Vector3f position_;
    Vector3f velocity_;
};

}  // namespace tesk
