/*
 * Runs a firework show one frame at a time over whatever the scene has drawn. run advances the
 * clock, lets build fill the list on its first frame and decide whether launches must stop, then
 * draws the fade and the streamers, starts idle rockets at random and updates and draws the flying
 * ones. Stopping blocks new launches and new streamers, while those already in the air finish. The
 * fade, the clock and the launches work without a renderer; only the drawing depends on it. All
 * positions are window pixels, under a projection that run sets and takes back.
 */
#include "level/Fireworks.h"

#include <algorithm>
#include <numbers>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "graphics/ChunkMaterial.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "level/IFireworksHost.h"
#include "model/FieldEntityTools.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"

namespace vek {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kRsBlend = 10;
constexpr int32_t kRsTexturing = 13;
constexpr int32_t kRsStageColour = 19;
constexpr int32_t kRsMaterialColours = 20;
constexpr int32_t kRsAlphaTest = 21;
constexpr int32_t kRsAlphaRef = 22;
constexpr int32_t kRsCullClockwise = 27;
constexpr int32_t kRsCullCounterClockwise = 28;
constexpr int32_t kRsTextureFactor = 30;
constexpr float kDepth = 1024.0f;
constexpr float kFireworkZ = -128.0f;
constexpr const char* kCaller = "Fireworks::run()";

// The field order and size must stay in step with the format code and the stride that fade passes
// to setVertexData.
struct OverlayVertex {
    float x, y, z, u, v;
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The last rule has no bursts, so its rocket flies alone.
const std::vector<FireworkRule>& Fireworks::goldRules() {
    static const std::vector<FireworkRule> rules = {
        {"firework_1", {"firework_2", "firework_3", "firework_4", "firework_5"}},
        {"firework_8",
         {"firework_stars_8", "firework_summer_8", "firework_autumn_8", "firework_candy_8",
          "firework_plumage_8"}},
        {"firework_9",
         {"firework_stars", "firework_summer", "firework_autumn", "firework_candy", "firework_plumage"}},
        {"firework_5", {}},
    };
    return rules;
}

const std::vector<FireworkRule>& Fireworks::lastLevelRules() {
    const std::vector<std::string> plain = {"firework_stars", "firework_summer",  "firework_autumn",
                                            "firework_candy", "firework_plumage", "firework_plumage_8"};
    const std::vector<std::string> six = {"firework_stars_6", "firework_summer_6",  "firework_autumn_6",
                                          "firework_candy_6", "firework_plumage_6", "firework_plumage_8"};
    // Copies the two shared burst lists on the first call; later calls return the same table.
    static const std::vector<FireworkRule> rules = {
        {"firework_1", {"firework_2", "firework_3", "firework_4", "firework_5"}},
        {"firework_2", plain},
        {"firework_3", plain},
        {"firework_4", plain},
        {"firework_5", plain},
        {"firework_6", six},
        {"firework_7", six},
        {"firework_8",
         {"firework_stars_8", "firework_summer_8", "firework_autumn_8", "firework_candy_8",
          "firework_plumage_8"}},
        {"firework_9",
         {"firework_stars", "firework_summer", "firework_autumn", "firework_candy", "firework_plumage",
          "rocket_spray"}},
    };
    return rules;
}

Fireworks::Fireworks(IFireworksHost& host, tesk::Random* random)
    : host_(host), random_(random != nullptr ? random : tesk::Random::getInstance()) {}

Fireworks::~Fireworks() = default;

int Fireworks::randomInt(int low, int high) {
    return tesk::randomInt(*random_, low, high);
}

int Fireworks::countFlying() const {
    // An entry flies at most one rocket at a time, so the count can't exceed the size of the list.
    return static_cast<int>(std::count_if(fireworks_.begin(), fireworks_.end(), [](const Firework& firework) {
        return firework.launch && firework.launch->isPlaying();
    }));
}

// Loads the models at once, so the cost falls on the frame that builds the show. The position in
// the list matters later: launch uses it as the sound number.
void Fireworks::add(const std::string& name, const std::string& burst, bool randomPlacement) {
    Firework firework;
    firework.name = name;
    firework.burstName = burst;
    firework.randomPlacement = randomPlacement;
    firework.launch = loadFieldModel(kCaller, "store/models/" + name, {"store/models/animation/" + name});
    if (!burst.empty()) {
        firework.burst =
            loadFieldModel(kCaller, "store/models/" + burst, {"store/models/animation/" + burst});
    }
    fireworks_.push_back(std::move(firework));
    // Restarts the show clock, so the time limits in build count from the last firework added.
    clock_ = 0.0f;
}

void Fireworks::addFromRules(const std::vector<FireworkRule>& rules, int count) {
    for (int index = 0; index < count; ++index) {
        // Each draw is independent, so the same rule may come up several times. The rules must not
        // be empty, or there would be no valid index to draw.
        const FireworkRule& rule =
            rules[static_cast<size_t>(randomInt(0, static_cast<int>(rules.size()) - 1))];
        // A rule without bursts launches alone.
        const std::string burst =
            rule.bursts.empty()
                ? std::string()
                : rule.bursts[static_cast<size_t>(randomInt(0, static_cast<int>(rule.bursts.size()) - 1))];
        add(rule.name, burst, true);
    }
}

// The list is filled only while it is empty, so a different medal on a later frame changes the
// time limit but not the fireworks. The last level takes precedence over gold, both for the choice
// of rules and for the limit.
bool Fireworks::build(int medal, bool lastLevel) {
    bool stop = false;
    if (lastLevel) {
        if (fireworks_.empty()) {
            add("rocket_spray", "", false);
            addFromRules(lastLevelRules(), kLastLevelCount);
        }
        stop = clock_ > 15.0f;
    } else if (medal == kGold) {
        if (fireworks_.empty()) {
            addFromRules(goldRules(), kGoldCount);
        }
        stop = clock_ > 5.0f;
    }
    // Not an else branch: on the last level with silver the list is already filled, but the
    // shorter limit applies as well. At 4 seconds 4 > 15 is false and 4 > 3 is true, so launches
    // stop.
    if (medal == kSilver) {
        if (fireworks_.empty()) {
            static const char* const kBursts[] = {"firework_2", "firework_4", "firework_5", "firework_3"};
            for (int index = 0; index < kSilverCount; ++index) {
                add("firework_1", kBursts[randomInt(0, 3)], true);
            }
        }
        stop = stop || clock_ > 3.0f;
    }
    // Without a medal nothing is launched, even on the last level, where the list is still built
    // and the fade still runs.
    if (medal != kSilver && medal != kGold) {
        stop = true;
    }
    return stop;
}

void Fireworks::run(float frameTime, int medal, bool lastLevel) {
    tesk::Renderer* renderer = tesk::DeviceManager::getInstance()->getRenderer();
    const int width = host_.getFireworksWidth();
    const int height = host_.getFireworksHeight();
    tesk::Matrix4f projection, view;
    if (renderer != nullptr) {
        renderer->flush();
        // Both matrices are saved here and put back at the end, since the pixel projection set
        // below would otherwise stay in force for later drawing.
        renderer->getMatrix(tesk::Renderer::kProjection, projection);
        renderer->getMatrix(tesk::Renderer::kView, view);
        renderer->setOrthoPixel(width, height, 0.0f, kDepth);
        renderer->setRenderState(kRsCullClockwise, 0);
    }
    // Advanced before build, because add sets the clock back to zero: the frame that builds the
    // show ends with a clock of 0.
    clock_ += frameTime;
    bool stop = build(medal, lastLevel);
    if (lastLevel) {
        // Called before the streamers and rockets are drawn, so the black goes beneath them and
        // they remain visible over it.
        fade(renderer, frameTime, width, height);
        // At 15 a second the fade passes 210 after 14 seconds, so a fade that starts with the show
        // stops the launches before the 15 second limit. The sky can then empty before the level
        // is left.
        stop = stop || fade_ > 210.0f;
    }
    if (medal == kGold) {
        runStreamers(renderer, frameTime, stop, width, height);
    }
    for (size_t index = 0; index < fireworks_.size(); ++index) {
        Firework& firework = fireworks_[index];
        if (!firework.launch || firework.launch->isPlaying()) {
            continue;
        }
        // An idle rocket starts on one value out of 60 each frame, so with even odds it waits
        // about 60 frames. The wait is counted in frames, not seconds, and so depends on the frame
        // rate.
        if (stop || randomInt(1, 60) != 2) {
            continue;
        }
        // The rocket with the fixed place needs a second draw and loses one value in three, which
        // makes it start less often than the others.
        if (!firework.randomPlacement && randomInt(1, 3) == 2) {
            continue;
        }
        launch(firework, index, width, height);
    }
    for (Firework& firework : fireworks_) {
        if (!firework.launch) {
            continue;
        }
        // Read before the update, which may end the animation; a rocket that finishes in this
        // frame is still drawn once more. The burst is drawn only while its rocket counts as
        // flying.
        const bool flying = firework.launch->isPlaying();
        firework.launch->update(frameTime);
        if (firework.burst) {
            firework.burst->update(frameTime);
        }
        if (flying && renderer != nullptr) {
            if (firework.burst) {
                firework.burst->draw();
            }
            firework.launch->draw();
        }
    }
    if (renderer != nullptr) {
        renderer->flush();
        renderer->setRenderState(kRsCullClockwise, 1);
        renderer->setMatrix(tesk::Renderer::kView, view);
        renderer->setMatrix(tesk::Renderer::kProjection, projection);
    }
}

void Fireworks::launch(Firework& firework, size_t index, int width, int height) {
    // Window y grows downwards here, as the streamers fall from 0 to height, so half a turn about
    // Z sets a model built with y up upright.
    tesk::Matrix4f placed = tesk::Matrix4f::rotationZ(kPi);
    if (firework.randomPlacement) {
        const float x = static_cast<float>(randomInt(0, width));
        const float y = static_cast<float>(randomInt(0, height));
        placed.setTranslation({x, y, kFireworkZ});
    } else {
        placed.setTranslation({static_cast<float>(width) / 2.0f, static_cast<float>(height), kFireworkZ});
    }
    // Gives a scale between 78 / 150 = 0.52 and 78 / 130 = 0.6, the same on all axes.
    const float scale = 78.0f / static_cast<float>(randomInt(130, 150));
    firework.launch->transform = placed;
    firework.launch->scale = {scale, scale, scale};
    firework.launch->play("process");
    firework.launch->setLoop(false);
    // Sounds go by list position, not by model. The largest show built here has 1 + 16 = 17
    // fireworks, which stays below kSounds.
    if (index < kSounds) {
        host_.playFireworkSound(static_cast<int>(index));
    }
    // The burst starts together with its rocket, at the same place and scale. No delay is set
    // here, so any pause before it opens has to come from its own animation.
    if (firework.burst) {
        firework.burst->transform = placed;
        firework.burst->scale = firework.launch->scale;
        firework.burst->play("process");
        firework.burst->setLoop(false);
    }
    ++launches_;
}

void Fireworks::fade(tesk::Renderer* renderer, float frameTime, int width, int height) {
    // Capped at 255 so that the value fits the alpha byte below. From clear it takes 255 / 15 = 17
    // seconds to reach the cap and leave the level.
    fade_ = std::min(fade_ + kFadePerSecond * frameTime, 255.0f);
    if (fade_ >= 255.0f && !left_) {
        // Left once; the scene goes on drawing the black screen until it changes.
        left_ = true;
        host_.leaveLevel();
    }
    if (renderer == nullptr) {
        return;
    }
    tesk::DirectXGeometryChunk* chunk = renderer->addChunk();
    if (chunk == nullptr) {
        return;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Two triangles over the whole window, sharing the diagonal from corner 0 to corner 2.
    const OverlayVertex vertices[4] = {{0, 0, 0, 0, 0}, {w, 0, 0, 1, 0}, {w, h, 0, 1, 1}, {0, h, 0, 0, 1}};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    chunk->setVertexData(vertices, 0x102, sizeof(OverlayVertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    tesk::ChunkMaterial& material = chunk->getDefaultMaterial();
    material.setBlend(true);
    material.setDepth(false, false);
    material.setLighting(false);
    material.setTexturing(false);
    material.setVertexColourMaterial(true);
    // Only the top byte is set, so the colour is black with the fade as its alpha: 127.5 is cut to
    // 127 and gives 0x7F000000, about half covered.
    material.setColour(static_cast<uint32_t>(fade_) << 24);
    chunk->draw(2);
    renderer->flush();
}

void Fireworks::runStreamers(tesk::Renderer* renderer, float frameTime, bool stop, int width, int height) {
    // The first streamer comes at once, later ones on one value in three each frame. Nothing is
    // added after the stop, but the streamers already there go on falling.
    if (!stop && (streamers_.empty() || randomInt(1, 3) == 2)) {
        Streamer streamer;
        // Must stay within the four textures loaded below, as it indexes streamerTextures_
        // directly.
        streamer.texture = randomInt(0, 3);
        streamer.size = static_cast<float>(randomInt(4, 16));
        streamer.mode = randomInt(1, 9);
        streamer.speed = static_cast<float>(randomInt(100, 200));
        streamer.rotation = tesk::Matrix4f::rotationX(kPi / static_cast<float>(randomInt(1, 10)));
        // The second 10 shifts the range: a window 800 wide draws 10 to 790 and places the
        // streamer at 20 to 800.
        streamer.x = static_cast<float>(randomInt(10, width - 10) + 10);
        streamer.y = 0.0f;
        streamers_.push_back(streamer);
    }
    // Loaded on the first frame that has a renderer and kept afterwards. Streamers may already
    // exist by then, since they are added and moved without one.
    if (renderer != nullptr && streamerTextures_.empty()) {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        for (int index = 1; index <= 4; ++index) {
            streamerTextures_.push_back(content->LoadTexture2D(
                "store/textures/firework/serpentine_" + std::to_string(index) + ".png", false));
        }
        batch_.reset(renderer->createVertexBatch());
    }
    // One full turn a second: a frame of 0.05 seconds turns by a tenth of pi.
    const float a = 2.0f * frameTime * kPi;
    for (Streamer& streamer : streamers_) {
        streamer.y += streamer.speed * frameTime;
        using M = tesk::Matrix4f;
        // The small turn is multiplied onto the rotation gathered so far. Modes 1 to 3 tumble
        // about one axis, 4 to 6 about two, and 7 to 9 repeat the pairs backwards, with 9 falling
        // to the default. The order of the factors matters, as rotations about different axes
        // don't commute.
        switch (streamer.mode) {
            case 1:
                streamer.rotation = streamer.rotation * M::rotationX(a);
                break;
            case 2:
                streamer.rotation = streamer.rotation * M::rotationY(a);
                break;
            case 3:
                streamer.rotation = streamer.rotation * M::rotationZ(a);
                break;
            case 4:
                streamer.rotation = streamer.rotation * M::rotationX(a) * M::rotationY(a);
                break;
            case 5:
                streamer.rotation = streamer.rotation * M::rotationY(a) * M::rotationZ(a);
                break;
            case 6:
                streamer.rotation = streamer.rotation * M::rotationY(a) * M::rotationX(a);
                break;
            case 7:
                streamer.rotation = streamer.rotation * M::rotationX(-a) * M::rotationY(-a);
                break;
            case 8:
                streamer.rotation = streamer.rotation * M::rotationY(-a) * M::rotationZ(-a);
                break;
            default:
                streamer.rotation = streamer.rotation * M::rotationY(-a) * M::rotationX(-a);
                break;
        }
    }
    // Removal keeps the list bounded: in a window 600 high a streamer lasts from 3 seconds at
    // speed 200 to 6 seconds at speed 100.
    std::erase_if(streamers_,
                  [height](const Streamer& streamer) { return streamer.y > static_cast<float>(height); });
    if (renderer == nullptr || !batch_) {
        return;
    }
    renderer->setRenderState(kRsStageColour, 1);
    renderer->setRenderState(kRsMaterialColours, 0);
    renderer->setRenderState(kRsBlend, 1);
    renderer->setRenderState(kRsAlphaTest, 1);
    renderer->setRenderState(kRsAlphaRef, 40);
    renderer->setRenderState(kRsTexturing, 1);
    renderer->setRenderState(kRsCullCounterClockwise, 0);
    renderer->setRenderState(kRsTextureFactor, 1);
    for (const Streamer& streamer : streamers_) {
        tesk::Texture* texture = streamerTextures_[static_cast<size_t>(streamer.texture)];
        if (texture == nullptr) {
            continue;
        }
        texture->bind(0);
        host_.addBillboardQuad({streamer.x, streamer.y, streamer.z}, *batch_, streamer.rotation,
                               streamer.size);
        // Drawn one by one, because the next streamer may bind another texture.
        batch_->draw();
    }
}

}  // namespace vek
