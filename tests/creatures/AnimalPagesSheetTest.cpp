// A page for each farm animal ("animal_page_<animal>.png" in the build folder) for a person to look
// at: one row per animation in the model's order, each at four moments from its start to its
// end, drawn under llvmpipe from the side where a player looks at the farm. Beside the pages, the
// poses that tell a player something: a resting animal lies on its belly with its legs folded
// under it, never on its back or side with its legs in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/GlRendererFixture.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "support/BackBufferPicture.h"
#include "support/ImageFixtures.h"

namespace tesk::test {
namespace {

constexpr int kPageCell = 120;
constexpr int kPageMoments = 4;
const Rgb kPageGround = {0x8f, 0xb8, 0x6a};

const std::vector<std::string> kPageAnimals = {"chicken", "cow", "pig", "sheep", "dog", "cat", "bear"};

// The animations animals.lua and the program play, besides the common ones.
const std::vector<std::string> kCommonClips = {"appearance", "idle",     "walk", "run",  "eat",
                                               "sleep",      "stand_up", "drop", "fall", "fear"};
std::vector<std::string> clipsOf(const std::string& animal) {
    std::vector<std::string> clips = kCommonClips;
    const std::vector<std::pair<std::string, std::vector<std::string>>> extra = {
        {"chicken", {"idle_2", "idle_3"}},
        {"cow", {"turn"}},
        {"pig", {"dig", "wonder"}},
        {"sheep", {"wonder"}},
        {"dog", {"attack", "happy", "scratch", "yip"}},
        {"cat", {"attack", "attack_2", "stretch", "stretch_2", "washes"}},
        {"bear",
         {"attack_animals", "attack_products", "click_swell", "click_shake", "jump", "slump", "totter",
          "chain", "fear_1", "fear_2", "fear_3"}}};
    for (const auto& [name, clipsOfAnimal] : extra) {
        if (name == animal) {
            clips.insert(clips.end(), clipsOfAnimal.begin(), clipsOfAnimal.end());
        }
    }
    return clips;
}

// The lowest and highest points of the posed mesh.
struct Extent {
    Vector3f low, high;
};
Extent extentOf(MOModel& model) {
    MOMesh* mesh = model.getFirstMesh();
    mesh->skin(*model.getAnimatedSkeleton());
    Extent e{mesh->boxMin, mesh->boxMax};
    if (!mesh->getBufferVertices().empty()) {
        e.low = e.high = mesh->getBufferVertices().front().position;
        for (const auto& vertex : mesh->getBufferVertices()) {
            const Vector3f& p = vertex.position;
            e.low = {std::min(e.low.x, p.x), std::min(e.low.y, p.y), std::min(e.low.z, p.z)};
            e.high = {std::max(e.high.x, p.x), std::max(e.high.y, p.y), std::max(e.high.z, p.z)};
        }
    }
    return e;
}

class AnimalPages : public GlRendererFixture {
protected:
    AnimalPages() : GlRendererFixture(kPageCell, kPageCell, true) {}

    std::unique_ptr<MOModel> load(const std::string& animal) {
        MOModel* master = manager.LoadModel("store/models/" + animal + ".mob");
        if (master == nullptr) {
            ADD_FAILURE() << animal;
            return nullptr;
        }
        std::unique_ptr<MOModel> model(master->createInstance());
        for (const std::string& clip : clipsOf(animal)) {
            EXPECT_TRUE(model->AddAnimation(
                manager.LoadAnimation("store/models/animation/" + animal + "_" + clip + ".mobsa")))
                << animal << " " << clip;
        }
        return model;
    }

    // Poses the model at a share (0..1) of the animation's length.
    static void pose(MOModel& model, const std::string& clip, float share) {
        model.SetAnimation(clip);
        model.setLoop(false);
        model.setPlaying(true);
        // The fade from the clip before ends on the new clip's first frame.
        model.update(0.3f);
        model.resetAnimationFrames();
        model.setPlaying(true);
        const MOAnimation* animation = model.getAnimation(clip);
        const float length = animation != nullptr ? animation->getTotalTime() : 1.0f;
        // Just short of the end, so that a clip that stops keeps its last pose.
        model.update(std::min(share, 0.98f) * length);
    }

    // The posed model at the cell's size, seen as the farm's camera sees it: from the front left
    // and above, the whole animal fitted to the cell at the size it has standing.
    std::vector<Rgb> draw(MOModel& model, float size, const Vector3f& centre) {
        Camera camera(kPageCell, kPageCell);
        camera.setPosition(centre + Vector3f(-0.75f, -0.6f, 0.5f) * size);
        camera.setTarget(centre);
        camera.setUp(Vector3f(0, 0, 1));
        renderer->setUpDirection(0, 0, 1);
        renderer->setCamera(&camera);
        renderer->setClearColour(0xff000000u |
                                 uint32_t(kPageGround[0] << 16 | kPageGround[1] << 8 | kPageGround[2]));
        host->onDraw = [&] { model.draw(); };
        EXPECT_EQ(renderer->renderFrame(), gfx::Err::Ok);
        renderer->setCamera(nullptr);
        return backBufferPixels(*renderer, kPageCell, kPageCell);
    }
};

TEST_F(AnimalPages, EveryAnimationOfEveryAnimalOnItsPage) {
    for (const std::string& animal : kPageAnimals) {
        std::unique_ptr<MOModel> model = load(animal);
        ASSERT_NE(model, nullptr);
        pose(*model, "idle", 0.0f);
        const Extent standing = extentOf(*model);
        const float size = std::max({standing.high.x - standing.low.x, standing.high.y - standing.low.y,
                                     standing.high.z - standing.low.z});
        const Vector3f centre((standing.low + standing.high) * 0.5f);
        const std::vector<std::string> clips = clipsOf(animal);
        const int width = kPageCell * kPageMoments;
        std::vector<uint8_t> rows(size_t(width) * size_t(kPageCell) * clips.size() * 3, 0xFF);
        for (size_t row = 0; row < clips.size(); ++row) {
            for (int column = 0; column < kPageMoments; ++column) {
                pose(*model, clips[row], float(column) / float(kPageMoments - 1));
                const std::vector<Rgb> cell = draw(*model, size, centre);
                ASSERT_EQ(cell.size(), size_t(kPageCell) * kPageCell);
                int covered = 0;
                for (int y = 0; y < kPageCell; ++y) {
                    for (int x = 0; x < kPageCell; ++x) {
                        const Rgb& p = cell[size_t(y) * kPageCell + x];
                        covered += std::abs(p[0] - kPageGround[0]) + std::abs(p[1] - kPageGround[1]) +
                                               std::abs(p[2] - kPageGround[2]) >
                                           12
                                       ? 1
                                       : 0;
                        uint8_t* out = &rows[(size_t(int(row) * kPageCell + y) * size_t(width) +
                                              size_t(column * kPageCell + x)) *
                                             3];
                        out[0] = uint8_t(p[0]);
                        out[1] = uint8_t(p[1]);
                        out[2] = uint8_t(p[2]);
                    }
                }
                EXPECT_GT(covered, kPageCell * kPageCell / 20)
                    << animal << " " << clips[row] << " leaves its cell";
            }
        }
        const PngSpec page(uint32_t(width), uint32_t(kPageCell * int(clips.size())), 2, 8, std::move(rows));
        std::ofstream("animal_page_" + animal + ".png", std::ios::binary) << encodePng(page);
    }
}

// Lying down to rest, an animal keeps its legs under it: at the end of "sleep" and at the start
// of "stand_up" it is lower than standing and no longer from nose to tail, so no leg stretches
// out before or behind it.
TEST_F(AnimalPages, ARestingAnimalLiesWithItsLegsUnderIt) {
    for (const std::string& animal : kPageAnimals) {
        if (animal == "chicken") {
            continue;  // the hen sits on her own rig, with no legs to fold
        }
        std::unique_ptr<MOModel> model = load(animal);
        ASSERT_NE(model, nullptr);
        pose(*model, "idle", 0.0f);
        const Extent standing = extentOf(*model);
        for (const auto& [clip, share] : {std::pair<const char*, float>{"sleep", 1.0f}, {"stand_up", 0.0f}}) {
            pose(*model, clip, share);
            const Extent lying = extentOf(*model);
            EXPECT_LT(lying.high.z - lying.low.z, 0.85f * (standing.high.z - standing.low.z))
                << animal << " " << clip;
            EXPECT_LT(lying.high.y - lying.low.y, 1.05f * (standing.high.y - standing.low.y))
                << animal << " " << clip << " stretches its legs out";
        }
    }
}

}  // namespace
}  // namespace tesk::test
