#pragma once
// The firework show over the results screen of a level won with a medal: rockets that rise and
// burst in window pixels, paper streamers falling for a gold medal, and on the last level a long
// show with a fade to black that leaves the level. The play scene owns one, runs it every frame
// of its results screen and clears the fade when a level is finished; the show keeps its own
// clock, firework list and streamers, and reaches the scene only through IFireworksHost.
// Drawing needs the device manager's renderer (nothing is drawn without one, but the show's
// clock, launches and fade go on). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"

namespace tesk {
class MOModel;
class Random;
class Renderer;
class Texture;
class VertexBatch;
}  // namespace tesk

namespace vek {

class IFireworksHost;

// A firework and the names of the bursts that may go with it.
struct FireworkRule {
    std::string name;
    std::vector<std::string> bursts;
};

class Fireworks {
public:
    // Medal codes as the profile keeps them.
    enum Medal : int { kNoMedal = 0, kSilver = 1, kGold = 2 };
    static constexpr int kSounds = 24;
    static constexpr int kGoldCount = 6;
    static constexpr int kSilverCount = 4;
    static constexpr int kLastLevelCount = 16;
    static constexpr float kFadePerSecond = 15.0f;

    static const std::vector<FireworkRule>& goldRules();
    static const std::vector<FireworkRule>& lastLevelRules();

    // random: null takes the program's generator.
    explicit Fireworks(IFireworksHost& host, tesk::Random* random = nullptr);
    ~Fireworks();
    Fireworks(const Fireworks&) = delete;
    Fireworks& operator=(const Fireworks&) = delete;

    // One frame of the show: frameTime seconds; medal: the profile's last medal code;
    // lastLevel: the level with index 89.
    void run(float frameTime, int medal, bool lastLevel);
    // A level is finished: the fade starts from clear.
    void resetFade() {
        fade_ = 0.0f;
        left_ = false;
    }

    struct Firework {
        std::unique_ptr<tesk::MOModel> launch;
        std::unique_ptr<tesk::MOModel> burst;  // may be absent
        bool randomPlacement = false;
        std::string name;
        std::string burstName;
    };
    struct Streamer {
        int texture = 0;
        tesk::Matrix4f rotation;
        float x = 0.0f;
        float y = 0.0f;
        float z = -64.0f;
        float speed = 0.0f;
        float size = 0.0f;
        int mode = 1;
    };

    float getClock() const { return clock_; }
    float getFade() const { return fade_; }
    bool hasLeft() const { return left_; }
    int getLaunches() const { return launches_; }
    const std::vector<Firework>& getFireworks() const { return fireworks_; }
    const std::vector<Streamer>& getStreamers() const { return streamers_; }
    // Fireworks whose rockets fly now.
    int countFlying() const;

private:
    void add(const std::string& name, const std::string& burst, bool randomPlacement);
    // Adds count fireworks, each a random rule with a random one of its bursts (alone when the
    // rule lists none).
    void addFromRules(const std::vector<FireworkRule>& rules, int count);
    // Builds the show once and tells whether launches must stop this frame.
    bool build(int medal, bool lastLevel);
    void fade(tesk::Renderer* renderer, float frameTime, int width, int height);
    void runStreamers(tesk::Renderer* renderer, float frameTime, bool stop, int width, int height);
    void launch(Firework& firework, size_t index, int width, int height);
    int randomInt(int low, int high);

    IFireworksHost& host_;
    tesk::Random* random_;
    std::vector<Firework> fireworks_;
    std::vector<Streamer> streamers_;
    std::vector<tesk::Texture*> streamerTextures_;
    std::unique_ptr<tesk::VertexBatch> batch_;
    float clock_ = 0.0f;
    float fade_ = 0.0f;
    bool left_ = false;
    int launches_ = 0;
};

}  // namespace vek
