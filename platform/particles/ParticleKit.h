#pragma once
// Our particle kit: opens particle libraries from memory, keeps emitter instances by small
// integer handles, simulates them on the CPU and reports camera-facing world-space quads in
// portions, one texture atlas and one blend per emitter. Results of operations that can fail
// follow the kit convention -1 success, -2 failure. The kit owns files and instances; nothing
// is written to disk. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleLibrary.h"

namespace tesk::particles {

class ParticleKit {
public:
    static constexpr int kSuccess = -1;
    static constexpr int kFailure = -2;

    struct Entry {
        std::string name;
        bool isEmitter = false;
    };
    // kind 0 create (width, height, file); the kit never asks for 1 delete, 2 frame, 3 clean.
    struct AtlasChange {
        int kind = 0;
        int index = 0;
        int width = 0;
        int height = 0;
        std::string file;
        int rect[4] = {0, 0, 0, 0};
    };
    struct Portion {
        int count = 0;
        int atlas = 0;
        bool intense = false;
    };
    // Four corners (top-left, top-right, bottom-right, bottom-left), each x y z u v, then one
    // ARGB colour.
    struct Quad {
        float corners[4][5];
        uint32_t argb;
    };

    ParticleKit();
    ~ParticleKit();
    ParticleKit(const ParticleKit&) = delete;
    ParticleKit& operator=(const ParticleKit&) = delete;

    // Atlas handling on; pending atlas changes are dropped.
    void initialize(float setting);

    // Files: a handle above 0, or 0 when the bytes are refused (one log line naming the file by
    // name).
    int openFromMemory(const char* data, size_t size, const std::string& name);
    int closeFile(int file);
    void closeAllFiles();
    // "" the root, ".." one level up, else a folder of the current one.
    int setCurrentFolder(int file, const std::string& path);
    bool findFirst(int file, Entry& out);
    bool findNext(int file, Entry& out);
    // Every emitter names its atlas file, so files always carry their atlases.
    bool fileCarriesAtlases(int file) const { return files_.count(file) != 0; }
    bool nextAtlasChange(AtlasChange& out);

    // Emitters: a handle above 0, or 0. The lowest free handle is reused.
    int loadEmitter(int file, const std::string& name);
    int duplicate(int handle);
    int unload(int handle);
    bool exists(int handle) const { return find(handle) != nullptr; }
    std::string name(int handle) const;
    // The definition's index in load order; emitters of one kind share it.
    int kindId(int handle) const;
    // Start states are kept in memory: every emitter can be brought back to its start.
    bool allowsCopies(int handle) const { return exists(handle); }
    int toStartState(int handle, float factor);

    // Advances by stepMs; true when the emitter has finished (no emission left, no particle).
    bool update(int handle, double stepMs);
    int stop(int handle);
    int restart(int handle);
    int setInterrupt(int handle, bool on);
    bool getInterrupt(int handle) const;
    bool isRunning(int handle) const;
    bool followsCallerTime(int handle) const { return exists(handle); }
    double ownFrameTime(int /*handle*/) const { return 1000.0 / 60.0; }
    int setInterpolation(int handle, bool on);
    // Loop modes of setLoopMode.
    enum LoopMode : int { kNeverLoop = 0, kLoopAsLibrary = 1, kAlwaysLoop = 2 };
    int setLoopMode(int handle, int mode);
    bool isLooping(int handle) const;
    // A run that does not loop has emitted all it will and its last particle has died.
    bool playedToEnd(int handle) const;
    // Moves the emission clock to the given second of the run; live particles stay.
    int setTimePosition(int handle, double seconds);
    int setPositionMode(int handle, bool on);
    bool getPositionMode(int handle) const;
    int setDirectionMode(int handle, bool on);
    bool getDirectionMode(int handle) const;
    // Takes effect only while the position mode is on.
    int setPosition(int handle, const float xyz[3]);
    bool getPosition(int handle, float xyz[3]) const;
    // A rotation quaternion (x, y, z, w) of the emission axis; only while the direction mode is on.
    int setDirection(int handle, const float q[4]);
    bool getDirection(int handle, float q[4]) const;
    // Multiplies size, speed and spawn radius; only values above 0.
    int setScale(int handle, float scale);
    float getScale(int handle) const;

    // Live particles and the position of one of them (for inspection).
    int liveCount(int handle) const;
    bool particlePosition(int handle, int index, float xyz[3]) const;

    // Drawing: the view transform gives the facing; one portion per emitter, then count 0.
    void setViewMatrix(const float m[16]);
    Portion prepareDraw(int handle);
    bool nextQuad(int handle, Quad& out);
    Portion nextPortion(int handle);

private:
    struct Particle {
        float position[3];
        float velocity[3];
        float age;
        float life;
    };
    struct Instance {
        std::shared_ptr<const EmitterDefinition> definition;
        int kind = 0;
        std::vector<Particle> particles;
        std::mt19937 random;
        float position[3] = {0.0f, 0.0f, 0.0f};
        float direction[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float scale = 1.0f;
        double emissionTime = 0.0;
        double spawnCarry = 0.0;
        bool burstPending = false;
        bool running = false;
        bool interrupted = false;
        bool interpolation = false;
        int loopMode = 1;
        bool positionMode = true;
        bool directionMode = true;
        size_t drawCursor = 0;
    };
    struct File {
        ParticleLibrary library;
        std::vector<const ParticleLibrary::Folder*> path;  // current folder and its parents
        size_t cursor = 0;
    };

    Instance* find(int handle);
    const Instance* find(int handle) const;
    int store(std::unique_ptr<Instance> instance);
    void spawn(Instance& e, int count);
    bool entryAt(File& file, size_t index, Entry& out) const;

    std::map<int, std::unique_ptr<File>> files_;
    int nextFile_ = 1;
    std::vector<std::unique_ptr<Instance>> instances_;  // index = handle - 1
    std::map<std::string, int> kinds_;  // by emitter name
    std::map<std::string, int> atlasIndex_;
    std::deque<AtlasChange> atlasChanges_;
    bool atlasHandling_ = false;
    float right_[3] = {1.0f, 0.0f, 0.0f};
    float up_[3] = {0.0f, 1.0f, 0.0f};
};

}  // namespace tesk::particles
