#pragma once
// The engine's layer over the particle kit: owns the loaded emitters (by kit handle), their
// start-state copies, the kit's atlases and the per-frame update and drawing through the current
// particle device. One instance serves the game (getInstance); tests may make their own.
// Main thread only. Kit results: -1 success, -2 failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "graphics/IParticleStep.h"
#include "platform/particles/ParticleKit.h"

namespace tesk {

class ContentManager;
class MP_Atlas;
class MP_Copy;
class MP_Emitter;

class MP_Manager : public IParticleStep {
public:
    static constexpr int kSuccess = particles::ParticleKit::kSuccess;
    static constexpr int kFailure = particles::ParticleKit::kFailure;

    MP_Manager();
    ~MP_Manager() override;
    MP_Manager(const MP_Manager&) = delete;
    MP_Manager& operator=(const MP_Manager&) = delete;

    static MP_Manager* getInstance();

    void initialize(float kitSetting, float atlasScale);
    // The start-up after the particle device is made: the settings, the default library with
    // its atlases, and every emitter stopped to serve as a template. False when it is missing.
    bool loadDefaultLibrary(ContentManager& content);
    // The file handle, or 0 when the kit refuses the library (logged with its name).
    int loadEmitters(const char* data, size_t size, const std::string& name);
    void loadFolder(int file, const std::string& path);
    MP_Emitter* createEmitter(int file, const std::string& name);
    void addEmitter(MP_Emitter* emitter);
    MP_Emitter* getEmitter(int handle) const;
    int firstEmitter();
    int nextEmitter(int handle);
    MP_Emitter* getEmitterByName(const std::string& name) const;
    int duplicateEmitter(int handle);
    int deleteEmitter(int handle);
    void update(double stepMs);
    void updateByTimer() override;
    int render() override;
    void stopAll();
    void refreshAtlas();
    void restoreAtlases();
    void setViewMatrix(const Matrix4f& view) override;
    int getEmitterCount() const override { return static_cast<int>(handles_.size()); }
    int getActiveEmitterCount() const override;
    // The device's destroy: every atlas gives back its texture.
    void releaseAtlasTextures();
    // The copy of this kit kind, made and added when missing (shared while copy sharing is on).
    MP_Copy* findOrMakeCopy(int handle);
    void removeCopy(MP_Copy* copy);

    particles::ParticleKit& getKit() { return kit_; }
    int getCapacity() const { return capacity_; }
    bool copySharing() const { return copySharing_; }
    MP_Atlas* getAtlas(int index) const;
    int getAtlasCount() const { return static_cast<int>(atlases_.size()); }

private:
    void grow();

    particles::ParticleKit kit_;
    std::vector<MP_Emitter*> table_;  // by handle
    std::vector<int> handles_;        // in the order added
    int capacity_ = 10;
    std::vector<MP_Atlas*> atlases_;
    std::vector<MP_Copy*> copies_;
    int interpolation_ = 1;
    int loopMode_ = 1;
    int positionMode_ = 2;
    int atlasWidth_ = 1024;
    int atlasHeight_ = 1024;
    int atlasStep_ = 1;
    float atlasScale_ = 0.01f;
    bool copySharing_ = false;
    int cursorHandle_ = 0;
    int cursorIndex_ = -1;
    bool atlasRebuild_ = false;
    uint32_t lastUpdate_ = 0;
};

}  // namespace tesk
