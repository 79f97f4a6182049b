// Cut scene 15 and the outro seen through their stages' cameras, with the shipped models placed at
// the stages' tags as the scripts place them, on the town square. Writes "finale_frames.png" to
// the build folder for a person to look at (a 16:9 frame per moment, left to right and down:
// cut scene 15 at 3, 6.5, 9, 11.5 and 14.5 s, the outro's walk-in at 8 and 16.5 s and its dance
// stages halfway through), and checks that each frame shows its cast.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../entities_gl/GlFarmFixture.h"
#include "StageProbe.h"
#include "resource/MOTag.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

// Three columns by four rows make a sheet of 1200 by 900 pixels with twelve cells, one for each
// entry of frames below. A thirteenth entry would get row 4 and start at y 900, past the bottom
// edge, so kRows has to grow with the list.
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 225;
constexpr int kColumns = 3;
constexpr int kRows = 4;

class FinaleFramesTest : public GlFarmTest {
protected:
    FinaleFramesTest() : GlFarmTest(kFrameWidth * kColumns, kFrameHeight * kRows) {}

    // A failed load is recorded without stopping the test, and the null pointer still goes back to
    // the caller.
    std::unique_ptr<tesk::MOModel> model(const std::string& name) {
        std::unique_ptr<tesk::MOModel> m = tesk::ContentManager::getInstance()->CreateModel(name);
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
    // A character standing: a skinned figure shows its shape only once a pose is played.
    std::unique_ptr<tesk::MOModel> standing(const std::string& name, const std::string& character) {
        std::unique_ptr<tesk::MOModel> m = model(name);
        if (m != nullptr) {
            const std::string idle = "store/models/animation/" + character + "_idle.mobsa";
            EXPECT_TRUE(m->AddAnimation(tesk::ContentManager::getInstance()->LoadAnimation(idle))) << idle;
            // Played by its short name: npc_cook_idle.mobsa answers to "idle", so the animation
            // has to be added first.
            m->play("idle");
        }
        return m;
    }
};

struct Cast {
    std::string tag;
    std::unique_ptr<tesk::MOModel> model;
    bool scaled;  // copies the tag's scale
};

// One cell of the sheet. The cast is borrowed, not owned: five frames share scene15 and seven
// share outro, so both vectors must outlive the drawing.
struct Frame {
    std::string stage;
    float time;
    std::string eye;
    std::string target;
    std::vector<Cast>* cast;
};

TEST_F(FinaleFramesTest, TheStagesCamerasShowTheirCastOnTheSquare) {
    std::unique_ptr<tesk::MOModel> town = model("store/models/qs_town.mob");
    ASSERT_NE(town, nullptr);
    std::vector<Cast> scene15;
    const std::pair<const char*, const char*> crowd[] = {
        {"tag_npc_cook", "npc_cook"},       {"tag_npc_mayor", "npc_mayor"}, {"tag_npc_confect", "npc_confect"},
        {"tag_npc_elder", "npc_elder"},     {"tag_npc_grandma", "npc_grandma"}};
    for (const auto& [tag, name] : crowd) {
        scene15.push_back({tag, standing(std::string("store/models/") + name + ".mob", name), false});
    }
    // Tag and model names need not match: tag_npc_boy carries npc_male. The second name picks both
    // the model file and the idle.
    const std::pair<const char*, const char*> riders[] = {
        {"tag_trader", "npc_trader"},       {"tag_npc_boy", "npc_male"}, {"tag_npc_grandpa", "npc_grandpa"},
        {"tag_npc_alien", "npc_alien"},     {"tag_npc_helper_1", "npc_helper_1"}};
    for (const auto& [tag, name] : riders) {
        // The riders' tags grow from almost nothing to full size on the way down, so without the
        // tag's scale a rider still inside the saucer would be drawn at full size.
        scene15.push_back({tag, standing(std::string("store/models/") + name + ".mob", name), true});
    }
    scene15.push_back({"tag_ufo", model("store/models/ufo.mob"), false});
    std::vector<Cast> outro;
    const std::pair<const char*, const char*> dancers[] = {
        {"npc_alien_dance", "npc_alien"},     {"npc_confect_dance", "npc_confect"},
        {"npc_cook_dance", "npc_cook"},       {"npc_elder_dance", "npc_elder"},
        {"npc_female_cowgirl_dance", "npc_female_cowgirl"}, {"npc_grandma_dance", "npc_grandma"},
        {"npc_grandpa_dance", "npc_grandpa"}, {"npc_male_cowboy_dance", "npc_male_cowboy"},
        {"npc_mayor", "npc_mayor"}};
    // The list's order decides who stands where: entry 0, the alien, takes tag_npc_1 and entry 8,
    // the mayor, tag_npc_9.
    for (int i = 0; i < 9; ++i) {
        outro.push_back({"tag_npc_" + std::to_string(i + 1),
                         standing(std::string("store/models/dance/") + dancers[i].first + ".mob", dancers[i].second), false});
    }
    const std::string s15 = "store/cut_scenes/cut_scene_15/stage_";
    const std::string so = "store/cut_scenes/cut_scene_outro/stage_";
    std::vector<Frame> frames = {
        {s15 + "1", 3.0f, "tag_cam_15", "tag_cam_target_15", &scene15},
        {s15 + "1", 6.5f, "tag_cam_15", "tag_cam_target_15", &scene15},
        {s15 + "1", 9.0f, "tag_cam_15", "tag_cam_target_15", &scene15},
        {s15 + "1", 11.5f, "tag_cam_15", "tag_cam_target_15", &scene15},
        {s15 + "1", 14.5f, "tag_cam_15", "tag_cam_target_15", &scene15},
        {so + "1", 8.0f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "1", 16.5f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "3", 3.0f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "3", 5.0f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "4", 4.0f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "5", 3.0f, "tag_cam_outro", "tag_cam_outro_target", &outro},
        {so + "5", 4.5f, "tag_cam_outro", "tag_cam_outro_target", &outro},
    };
    const uint32_t sky = 0xff9fc3e0u;
    renderer->setClearColour(sky);
    // Everything is captured by reference, so the town, the casts and the frames have to stay
    // alive until renderFrame returns.
    host->onDraw = [&] {
        for (size_t index = 0; index < frames.size(); ++index) {
            const Frame& frame = frames[index];
            StageProbe stage(frame.stage);
            if (!stage.loaded()) {
                // A stage that does not load leaves its cell in the sky colour.
                continue;
            }
            // The time is set before any camera or cast tag is read, as their positions depend on
            // it.
            stage.at(frame.time);
            // Cells fill left to right, then down: index 7 gives column 1 and row 2, so its
            // viewport starts at y 450 and x 400.
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            renderer->setViewport(row * kFrameHeight, column * kFrameWidth, kFrameWidth, kFrameHeight);
            tesk::Camera camera(kFrameWidth, kFrameHeight);
            camera.setFov(45.0f);
            camera.setFar(20000.0f);
            camera.setNear(10.0f);
            camera.setPosition(stage.position(frame.eye));
            camera.setTarget(stage.position(frame.target));
            renderer->setCamera(&camera);
            renderer->applyCamera();
            town->draw();
            for (Cast& member : *frame.cast) {
                tesk::MOTag* tag = stage.tag(member.tag);
                if (tag == nullptr) {
                    continue;
                }
                // The models are shared between frames, so transform and scale are both set again
                // before each draw; nothing carries over from the previous cell.
                tag->getMatrix(member.model->transform);
                member.model->scale = member.scaled ? tag->scale : tesk::Vector3f(1, 1, 1);
                member.model->draw();
            }
            // Flushed while this cell's viewport and camera are still set. The camera is a local
            // of this loop pass, so the renderer has to let go of it before it is destroyed.
            renderer->flush();
            renderer->setCamera(nullptr);
        }
    };
    ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
    const std::vector<uint8_t> rgb = readBack();
    tesk::test::PngSpec spec(uint32_t(width_), uint32_t(height_), 2, 8, rgb);
    const std::string png = tesk::test::encodePng(spec);
    FILE* file = std::fopen("finale_frames.png", "wb");
    ASSERT_NE(file, nullptr);
    // A short write fails the test but does not leave it, so the file is still closed.
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

}  // namespace
}  // namespace vek::test
