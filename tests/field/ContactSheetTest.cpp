// A contact sheet of the field creatures and the fireworks, drawn under llvmpipe and written to
// "field_contact_sheet.png" in the build folder for a person to look at: dressed moles in their
// poses, the targets, the effects and bursts mid-play. Each tile must show something.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "BackBuffer.h"
#include "core/Quaternionf.h"
#include "graphics/Camera.h"
#include "graphics/GlRendererFixture.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

using tesk::MOModel;
using tesk::Vector3f;

// Edge of a tile in pixels and also the size of the render target, so one frame is one tile and
// needs no cropping.
constexpr int kTile = 160;
constexpr int kColumns = 8;
// tile() compares pixels with these three channels written out as 0x6d, 0x8f and 0x5a; change both
// together.
constexpr uint32_t kClear = 0xff6d8f5au;  // grass, so dark and light colours both show

class ContactSheetTest : public tesk::test::GlRendererFixture {
protected:
    ContactSheetTest() : GlRendererFixture(kTile, kTile, true) {}

    // An instance of the model with the named animations added to its master first.
    std::unique_ptr<MOModel> instance(const std::string& model, const std::vector<std::string>& animations) {
        MOModel* master = manager.LoadModel("store/models/" + model);
        EXPECT_NE(master, nullptr) << model;
        for (const std::string& animation : animations) {
            // Animations go onto the master, not the instance, so a later instance of the same
            // model can play what an earlier call added.
            master->AddAnimation(manager.LoadAnimation("store/models/animation/" + animation));
        }
        return master->createInstance();
    }

    // Plays the animation from its start and stops it after t seconds.
    static void pose(MOModel& model, const std::string& animation, float t, bool loop = false) {
        model.play(animation);
        model.setLoop(loop);
        // The time goes in as a zero step and then one step of t, so the pose is reached in a
        // single jump and not over many frames.
        model.update(0.0f);
        model.update(t);
    }

    // Draws one tile, viewed from the front and above (or from +z for the flat fireworks), and
    // keeps its pixels.
    void tile(const std::string& label, const std::function<void()>& draw, Vector3f centre, float size,
              bool flat = false) {
        tesk::Camera camera(kTile, kTile);
        // Everything about the view scales with size: a mole tile of size 110 puts the camera 121
        // units away with the far plane at 484, and a firework of size 620 gets 682 and 2728.
        const float distance = size * 1.1f;
        if (flat) {
            camera.setPosition(centre + Vector3f(0, 0, distance));
            camera.setUp(Vector3f(0, 1, 0));
            renderer->setUpDirection(0, 1, 0);
        } else {
            // The models face -y, so a camera on the negative y side sees their front. Normalizing
            // first makes the distance exact whatever the three direction numbers are.
            camera.setPosition(centre + Vector3f(0.45f, -1.0f, 0.55f).normalized() * distance);
            camera.setUp(Vector3f(0, 0, 1));
            renderer->setUpDirection(0, 0, 1);
        }
        camera.setTarget(centre);
        camera.setFar(distance * 4.0f);
        renderer->setCamera(&camera);
        renderer->setClearColour(kClear);
        // Must be set before renderFrame. The callback refers to models held by the caller, which
        // outlive this call.
        host->onDraw = draw;
        // A fatal failure here leaves only this helper: the tile isn't stored, later tiles move up
        // one place on the sheet, and the test carries on.
        ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok) << label;
        std::vector<uint8_t> pixels = readBackBuffer(*renderer, kTile, kTile);
        // Each pixel goes into exactly one of the two counts. It is background when its three
        // channel differences add up to less than 6: (0x6f, 0x8e, 0x5b) differs by 2 + 1 + 1 = 4
        // and counts as clear.
        int covered = 0, background = 0;
        for (size_t at = 0; at < pixels.size(); at += 4) {
            const uint32_t rgb =
                (uint32_t(pixels[at]) << 16) | (uint32_t(pixels[at + 1]) << 8) | pixels[at + 2];
            // Blending and filtering leave a little slack around the clear colour.
            const bool clear = std::abs(int(pixels[at]) - 0x6d) + std::abs(int(pixels[at + 1]) - 0x8f) +
                                   std::abs(int(pixels[at + 2]) - 0x5a) <
                               6;
            (clear ? background : covered) += rgb != 0 || !clear ? 1 : 0;
        }
        // Of 25600 pixels more than 128 must be drawn on and more than 6400 left clear. A
        // read-back that failed is all zeros, which counts as covered throughout, so the second
        // check catches it. Both are non-fatal, so a tile that fails them still reaches the sheet
        // for a look.
        EXPECT_GT(covered, kTile * kTile / 200) << label << " shows nothing";
        EXPECT_GT(background, kTile * kTile / 4) << label << " fills its tile";
        tiles.push_back(std::move(pixels));
    }

    // Lays the stored tiles out row by row, eight to a row, in the order they were drawn, and
    // saves them as one picture.
    void write(const std::string& path) {
        // Rounds up so that a part-filled last row gets its space: 34 tiles give (34 + 7) / 8 = 5
        // rows, a sheet of 1280 by 800.
        const int rows = static_cast<int>((tiles.size() + kColumns - 1) / kColumns);
        const int width = kColumns * kTile, height = rows * kTile;
        // Places in the last row that no tile fills keep this dark grey.
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 40);
        for (size_t index = 0; index < tiles.size(); ++index) {
            // Tile 10 lands in column 2 of row 1, so its left edge is 320 and its top 160.
            const int left = static_cast<int>(index % kColumns) * kTile;
            const int top = static_cast<int>(index / kColumns) * kTile;
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    // The source has four bytes a pixel and the sheet three; the alpha byte is
                    // dropped.
                    const uint8_t* from = &tiles[index][(static_cast<size_t>(y) * kTile + x) * 4];
                    // A one-pixel gap between the tiles.
                    const bool edge = x == kTile - 1 || y == kTile - 1;
                    uint8_t* to = &rgb[(static_cast<size_t>(top + y) * width + left + x) * 3];
                    for (int c = 0; c < 3; ++c) {
                        to[c] = edge ? 20 : from[c];
                    }
                }
            }
        }
        const std::string png = tesk::test::encodePng(
            tesk::test::PngSpec(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 2, 8, rgb));
        // The temporary stream is flushed and closed at the end of this statement. The path is
        // relative, so the file lands in the working directory.
        std::ofstream(path, std::ios::binary) << png;
    }

    // RGBA pixels of the tiles that rendered, in drawing order; the index decides the place on the
    // sheet.
    std::vector<std::vector<uint8_t>> tiles;
};

const std::vector<std::string> kMoleAnimations = {"mole_grab.mobsa",     "mole_in.mobsa",   "mole_out.mobsa",
                                                  "mole_hit.mobsa",      "mole_idle.mobsa", "mole_hide.mobsa",
                                                  "mole_shake_off.mobsa"};
// The ground has six clips to the mole's seven: there is none for shaking off.
const std::vector<std::string> kGroundAnimations = {"mole_ground_grab.mobva", "mole_ground_in.mobva",
                                                    "mole_ground_out.mobva",  "mole_ground_hit.mobva",
                                                    "mole_ground_idle.mobva", "mole_ground_hide.mobva"};

TEST_F(ContactSheetTest, FieldCreaturesAndFireworks) {
    // Moles: plain, bucket and helmet in idle, then coming up, hit with stars and flash, and
    // knocked out with coins.
    struct MolePose {
        // More than a caption: "hit" and "knocked out" are compared below to decide which effects
        // are added, so renaming either label loses its effects.
        const char* label;
        const char* animation;
        float t;
        // Stem of both the model and the animation file, or null for a bare mole.
        const char* armour;
    };
    const MolePose moles[] = {
        {"plain idle", "idle", 0.4f, nullptr},        {"bucket idle", "idle", 1.2f, "mole_bucket"},
        {"helmet", "shake_off", 0.1f, "mole_helmet"}, {"coming up", "in", 0.35f, nullptr},
        {"hit", "hit", 0.1f, "mole_helmet"},          {"knocked out", "out", 0.35f, nullptr},
        {"grab", "grab", 0.3f, "mole_bucket"}};
    for (const MolePose& p : moles) {
        auto mole = instance("mole.mob", kMoleAnimations);
        auto ground = instance("mole_ground.mob", kGroundAnimations);
        pose(*mole, p.animation, p.t);
        // The ground is asked for the same clip name at the same time, which keeps the earth in
        // step with the mole.
        pose(*ground, p.animation, p.t);
        std::unique_ptr<MOModel> armour;
        if (p.armour != nullptr) {
            armour = instance(std::string(p.armour) + ".mob", {std::string(p.armour) + ".mobva"});
            pose(*armour, "process", 0.05f);
        }
        // These stay null for the labels that don't use them, and the draw loop skips the null
        // ones.
        std::unique_ptr<MOModel> stars, flash, coins;
        if (std::string(p.label) == "hit") {
            stars = instance("head_stars.mob", {"head_stars"});
            pose(*stars, "process", 0.5f);
            stars->transform.setTranslation({0, 0, -98});
            stars->scale = {1.5f, 1.5f, 1.5f};
            flash = instance("mole_hit_effect.mob", {"mole_hit_effect.mobva"});
            pose(*flash, "process", 0.15f);
            flash->scale = {5, 5, 5};
        }
        if (std::string(p.label) == "knocked out") {
            coins = instance("hit_coin", {"hit_coin.mobva"});
            pose(*coins, "process", 0.3f);
            coins->scale = {2, 2, 2};
        }
        tile(
            p.label,
            [&] {
                mole->draw();
                ground->draw();
                if (armour) {
                    // With row vectors the left matrix applies first: the armour goes from the
                    // head tag's space into the mole's, then to the mole's own place.
                    tesk::Matrix4f head;
                    mole->getTag("tag_mole_head")->getMatrix(head);
                    armour->transform = head * mole->transform;
                    armour->draw();
                }
                for (MOModel* effect : {stars.get(), flash.get(), coins.get()}) {
                    if (effect != nullptr) {
                        effect->draw();
                    }
                }
            },
            {0, 0, 34}, 110.0f);
    }

    // Targets in their own poses, with the turns the game gives them.
    struct Target {
        const char* model;
        std::vector<std::string> animations;
        // Name of the clip inside the file, not the file name; an empty string leaves the model
        // unposed, as for the web.
        const char* play;
        float t;
        float size;
        tesk::Quaternionf turn;
        float scale;
    };
    const float pi = std::numbers::pi_v<float>;
    const tesk::Quaternionf none;
    // The second owl row lists no animations and still plays "fly": it relies on the row before it
    // having added them to the shared master, so keep these two in this order.
    const std::vector<Target> targets = {
        {"bird.mob", {"bird_fly.mobsa"}, "fly", 0.1f, 80, none, 1},
        {"bird_small.mob", {"bird_small_fly.mobsa"}, "fly", 0.1f, 50, none, 1},
        {"apple.mob", {"apple_start"}, "start", 0.5f, 30, none, 1},
        {"ashberry.mob", {"ashberry_start", "ashberry_decay"}, "start", 0.7f, 60, none, 2.5f},
        {"maple_1.mob", {"maple_1_start"}, "start", 0.6f, 30, tesk::Quaternionf::fromEuler(0, 0, pi / 2), 1},
        {"butterfly_1.mob", {"butterfly_fly_1"}, "fly_1", 0.05f, 40, none, 1.5f},
        {"butterfly_2.mob", {"butterfly_fly_2"}, "fly_2", 0.1f, 40, none, 1.5f},
        {"butterfly_3.mob", {"butterfly_fly_3"}, "fly_3", 0.0f, 40, none, 1.5f},
        {"butterfly_4.mob", {"butterfly_fly_4"}, "fly_4", 0.08f, 40, none, 1.5f},
        {"fish_carp.mob", {"fish_carp_swim"}, "swim", 0.2f, 70, none, 1},
        {"fish_small.mob", {"fish_small_swim"}, "swim", 0.2f, 40, none, 1},
        {"frog.mob", {"frog_idle", "frog_jump", "frog_look"}, "jump", 0.45f, 60, none, 1},
        {"owl.mob", {"owl_fly.mobsa", "owl_fly_float.mobsa", "owl_idle.mobsa"}, "idle", 0.6f, 70, none, 1},
        {"owl.mob", {}, "fly", 0.15f, 90, none, 1},
        {"bee.mob", {"bee"}, "process", 0.02f, 30, none, 2},
        {"tumbleweed.mob", {"tumbleweed_twist"}, "process", 0.1f, 60, none, 1.5f},
        {"web.mob", {}, "", 0.0f, 60, none, 1},
        {"shoot_effect.mob", {"shoot_effect"}, "process", 0.2f, 70, none, 2},
    };
    for (const Target& target : targets) {
        auto model = instance(target.model, target.animations);
        if (target.play[0] != '\0') {
            pose(*model, target.play, target.t);
        }
        // The turn is written into the transform, while the size goes through the separate scale
        // field.
        target.turn.toMatrix(model->transform);
        model->scale = {target.scale, target.scale, target.scale};
        // Looks a quarter of the size above the origin, so the bird's 80 gives a height of 20; the
        // turned maple leaf is viewed at its origin instead.
        const float middle = std::string(target.model) == "maple_1.mob" ? 0.0f : target.size * 0.25f;
        tile(
            target.model, [&] { model->draw(); }, {0, 0, middle}, target.size);
    }

    // Fireworks as the results screen shows them: rising, bursting, drooping.
    struct Show {
        // Serves as model name, animation file name and tile label alike.
        const char* name;
        float t;
        // Height the camera looks at, not a shift of the model: the rising rocket_spray is viewed
        // around y = 350 and firework_1 around -260.
        float y;
        // Rows that give no size, such as firework_3, take this default.
        float size = 620.0f;
    };
    const Show shows[] = {
        {"firework_1", 0.45f, -260, 260.0f}, {"firework_3", 1.2f, 0},         {"firework_5", 1.1f, 0},
        {"firework_stars", 1.2f, 0},         {"firework_plumage_8", 1.2f, 0}, {"firework_candy_6", 1.3f, 0},
        {"firework_summer", 1.7f, -50},      {"firework_autumn_8", 1.1f, 0},  {"rocket_spray", 0.9f, 350}};
    for (const Show& show : shows) {
        auto model = instance(show.name, {show.name});
        pose(*model, "process", show.t);
        tile(
            show.name, [&] { model->draw(); }, {0, show.y, 0}, show.size, true);
    }
    // Comes last because the sheet's height depends on how many tiles were stored.
    write("field_contact_sheet.png");
}

}  // namespace
}  // namespace vek::test
