// The outro's nine dancers as the outro loads them: each model under store/models/dance/ with its
// 21 dance files and its character's walk and idle, played by their short names; each the same
// figure as its character; every move changing the pose, coming back to rest (the bow holds) and
// never pushing a foot into the ground. Writes "dance_contact_sheet.png" to the build folder for a
// person to look at: a row per dancer (alien, confectioner, cook, elder, cowgirl, grandma,
// grandpa, cowboy, mayor) standing, in three moves at their fullest and bowing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../entities_gl/GlFarmFixture.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

struct Dancer {
    const char* model;
    const char* prefix;
    const char* character;  // its walk, idle and own model
};
const Dancer kDancers[] = {
    {"store/models/dance/npc_alien_dance.mob", "npc_alien_dance_", "npc_alien"},
    {"store/models/dance/npc_confect_dance.mob", "npc_confect_", "npc_confect"},
    {"store/models/dance/npc_cook_dance.mob", "npc_cook_", "npc_cook"},
    {"store/models/dance/npc_elder_dance.mob", "npc_elder_", "npc_elder"},
    {"store/models/dance/npc_female_cowgirl_dance.mob", "npc_female_cowgirl_dance_", "npc_female_cowgirl"},
    {"store/models/dance/npc_grandma_dance.mob", "npc_grandma_", "npc_grandma"},
    {"store/models/dance/npc_grandpa_dance.mob", "npc_grandpa_", "npc_grandpa"},
    {"store/models/dance/npc_male_cowboy_dance.mob", "npc_male_cowboy_dance_", "npc_male_cowboy"},
    {"store/models/dance/npc_mayor.mob", "npc_mayor_", "npc_mayor"},
};
const char* const kMoves[] = {"end",      "jump_1",        "jump_2",     "jump_high",     "jump_round",  "jump_small",
                              "step_1_l", "step_1_l_hand", "step_1_r",   "step_1_r_hand", "step_2_l",    "step_2_l_hand",
                              "step_2_r", "step_2_r_hand", "step_3_l",   "step_3_r",      "step_4_l",    "step_4_r",
                              "step_side_l", "step_side_r", "turn"};
constexpr int kMoveCount = 21;

// The dancer loaded as the outro loads it: the model, its dances in order, then walk and idle.
std::unique_ptr<tesk::MOModel> loadDancer(const Dancer& dancer) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    std::unique_ptr<tesk::MOModel> model = content->CreateModel(dancer.model);
    if (model == nullptr) {
        ADD_FAILURE() << dancer.model << " does not load";
        return nullptr;
    }
    for (const char* move : kMoves) {
        EXPECT_TRUE(model->AddAnimation(content->LoadAnimation(std::string("store/models/dance/") + dancer.prefix + move + ".mobsa")))
            << dancer.prefix << move;
    }
    for (const char* own : {"_walk.mobsa", "_idle.mobsa"}) {
        EXPECT_TRUE(model->AddAnimation(content->LoadAnimation(std::string("store/models/animation/") + dancer.character + own)))
            << dancer.character << own;
    }
    return model;
}

// A fresh instance posed at time t of an animation (no fade from what it played before).
std::unique_ptr<tesk::MOModel> posed(const tesk::MOModel& master, const std::string& name, float t) {
    std::unique_ptr<tesk::MOModel> model = master.createInstance();
    model->SetAnimation(name);
    model->setLoop(false);
    model->setPlaying(true);
    model->resetAnimationFrames();
    model->update(0.0f);
    model->update(t);
    return model;
}

// How far the pose's joints stand from the bind pose, the farthest one.
float distanceFromRest(const tesk::MOModel& model) {
    float farthest = 0.0f;
    const auto& bind = model.getSkeleton()->joints;
    const auto& now = model.getAnimatedSkeleton()->joints;
    for (size_t j = 0; j < bind.size(); ++j) {
        farthest = std::max(farthest, (now[j].position - bind[j].position).length());
        // A turned joint moves its limb: count a turn as the arc at a limb's length of 25 units.
        const float dot = std::fabs(now[j].orientation.w);
        farthest = std::max(farthest, 2.0f * std::acos(std::min(dot, 1.0f)) * 25.0f);
    }
    return farthest;
}

// The lowest point of the figure in its current pose.
float lowest(tesk::MOModel& model) {
    tesk::MOMesh* mesh = model.getFirstMesh();
    mesh->skin(*model.getAnimatedSkeleton());
    float low = 1e9f;
    for (const tesk::MODrawVertex& vertex : mesh->getBufferVertices()) {
        low = std::min(low, vertex.position.z);
    }
    return low;
}

// The time of the move at which it stands farthest from rest.
float fullest(const tesk::MOModel& master, const std::string& name) {
    const float total = master.getAnimation(name)->getTotalTime();
    float best = 0.0f;
    float bestDistance = -1.0f;
    for (float t = 0.0f; t < total; t += 0.05f) {
        const float d = distanceFromRest(*posed(master, name, t));
        if (d > bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

class DancersTest : public GlFarmTest {
protected:
    static constexpr int kCell = 180;
    static constexpr int kColumns = 5;
    DancersTest() : GlFarmTest(kCell * kColumns, kCell * 9) {}
};

TEST_F(DancersTest, EveryDancerIsItsCharacterWithEveryMoveByItsShortName) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    for (const Dancer& dancer : kDancers) {
        SCOPED_TRACE(dancer.model);
        std::unique_ptr<tesk::MOModel> model = loadDancer(dancer);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getAnimations().size(), static_cast<size_t>(kMoveCount + 2));
        // The character's own figure: the same skeleton in the same bind pose, the same mesh.
        std::unique_ptr<tesk::MOModel> own = content->CreateModel(std::string("store/models/") + dancer.character + ".mob");
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(model->getSkeleton()->getJointCount(), own->getSkeleton()->getJointCount());
        for (int j = 0; j < own->getSkeleton()->getJointCount(); ++j) {
            EXPECT_LT((model->getSkeleton()->joints[static_cast<size_t>(j)].position -
                       own->getSkeleton()->joints[static_cast<size_t>(j)].position).length(), 1e-3f);
        }
        EXPECT_EQ(model->getFirstMesh()->getVertexCount(), own->getFirstMesh()->getVertexCount());
        for (const char* move : kMoves) {
            SCOPED_TRACE(move);
            tesk::MOAnimation* animation = model->getAnimation(move);
            ASSERT_NE(animation, nullptr);
            const float total = animation->getTotalTime();
            EXPECT_GE(total, 0.75f);
            EXPECT_LE(total, 1.7f);
            // The move shows: some joint swings well away from rest.
            EXPECT_GT(distanceFromRest(*posed(*model, move, fullest(*model, move))), 12.0f);
            // Feet stay on or over the ground all through it.
            float low = 1e9f;
            for (float t = 0.0f; t <= total; t += 1.0f / 30.0f) {
                low = std::min(low, lowest(*posed(*model, move, t)));
            }
            EXPECT_GT(low, -1.5f);
            // Moves chain: each one, played out, stops on the rest pose, but the bow, which holds.
            std::unique_ptr<tesk::MOModel> done = posed(*model, move, total + 0.5f);
            EXPECT_FALSE(done->isPlaying());
            if (std::string(move) == "end") {
                EXPECT_GT(distanceFromRest(*done), 12.0f);
            } else {
                EXPECT_LT(distanceFromRest(*done), 1.0f);
            }
        }
        EXPECT_NEAR(model->getAnimation("turn")->getTotalTime(), 1.0f, 0.15f);
    }
}

TEST_F(DancersTest, ContactSheetShowsEveryDancerStandingDancingAndBowing) {
    struct Cell {
        const tesk::MOModel* dancer;
        std::string animation;
        float time;
    };
    std::vector<std::unique_ptr<tesk::MOModel>> masters;
    std::vector<Cell> cells;
    for (int row = 0; row < 9; ++row) {
        masters.push_back(loadDancer(kDancers[row]));
        ASSERT_NE(masters.back(), nullptr);
        const tesk::MOModel* master = masters.back().get();
        // Standing, three moves going round the list row by row, and the bow.
        cells.push_back({master, "idle", 0.0f});
        for (int k = 0; k < 3; ++k) {
            const std::string move = kMoves[1 + (row * 3 + k) % (kMoveCount - 1)];
            cells.push_back({master, move, fullest(*master, move)});
        }
        cells.push_back({master, "end", 2.0f});
    }
    const uint32_t clear = 0xff6a8f5au;
    renderer->setClearColour(clear);
    host->onDraw = [&] {
        for (size_t index = 0; index < cells.size(); ++index) {
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            renderer->setViewport(row * kCell, column * kCell, kCell, kCell);
            tesk::Camera camera(kCell, kCell);
            // Nearly level, as the outro's camera sees them from across the square.
            camera.setTarget({0, 0, 72});
            camera.setPosition({40, -165, 95});
            renderer->setCamera(&camera);
            renderer->applyCamera();
            // Instances share their master's mesh: each is posed right before it is drawn.
            std::unique_ptr<tesk::MOModel> model = posed(*cells[index].dancer, cells[index].animation, cells[index].time);
            model->draw();
            renderer->flush();
            renderer->setCamera(nullptr);
        }
    };
    ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
    const std::vector<uint8_t> rgb = readBack();
    for (size_t index = 0; index < cells.size(); ++index) {
        const int column = static_cast<int>(index) % kColumns;
        const int row = static_cast<int>(index) / kColumns;
        int drawn = 0;
        for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
            for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
                drawn += std::abs(p[0] - 0x6a) + std::abs(p[1] - 0x8f) + std::abs(p[2] - 0x5a) > 30 ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, kCell * kCell / 60) << "row " << row << " column " << column;
    }
    tesk::test::PngSpec spec(uint32_t(width_), uint32_t(height_), 2, 8, rgb);
    const std::string png = tesk::test::encodePng(spec);
    FILE* file = std::fopen("dance_contact_sheet.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

}  // namespace
}  // namespace vek::test
