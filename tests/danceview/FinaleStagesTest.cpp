// The shipped stages of cut scene 15 (the saucer lands in the town square) and of the outro (the
// dance), read as their scripts read them: every tag a script places by, the times its events
// wait for, the riders of the beam growing out of the saucer, the walks arriving on time, and the
// camera pairs keeping the speakers (cut scene 15) and the dancers below the credits (outro) in
// the picture. Writes "outro_formations.png" to the build folder: a top view of each stage's
// tag paths for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../entities_gl/GlFarmFixture.h"
#include "StageProbe.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

const std::string kScene15 = "store/cut_scenes/cut_scene_15/stage_";
const std::string kOutro = "store/cut_scenes/cut_scene_outro/stage_";
constexpr float kStep = 1.0f / 30.0f;

class FinaleStagesTest : public GlFarmTest {
protected:
    FinaleStagesTest() : GlFarmTest(64, 64) {}
};

float flat(tesk::Vector3f a, tesk::Vector3f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- Cut scene 15 ----

struct Rider {
    const char* tag;
    float landed;  // its landing sound
    float walked;  // the script's walk ends
};
const Rider kRiders[] = {{"tag_trader", 6.3f, 9.0f},
                         {"tag_npc_boy", 7.4f, 10.4f},
                         {"tag_npc_grandpa", 8.8f, 12.4f},
                         {"tag_npc_alien", 10.2f, 12.5f},
                         {"tag_npc_helper_1", 11.4f, 13.4f}};
const char* const kCrowd[] = {"tag_npc_cook", "tag_npc_mayor", "tag_npc_confect", "tag_npc_elder", "tag_npc_grandma"};

TEST_F(FinaleStagesTest, Scene15StagesCarryWhatTheScriptReadsAndOutlastIt) {
    StageProbe s1(kScene15 + "1");
    StageProbe s2(kScene15 + "2");
    ASSERT_TRUE(s1.loaded() && s2.loaded());
    // The script's last event window closes at 13.5 s; the stage must still play there.
    EXPECT_GT(s1.duration(), 13.6f);
    s1.at(13.5f);
    EXPECT_TRUE(s1.playing());
    for (const char* name : {"tag_cam_15", "tag_cam_target_15", "tag_ufo"}) {
        EXPECT_NE(s1.tag(name), nullptr);
    }
    for (const char* name : kCrowd) {
        EXPECT_NE(s1.tag(name), nullptr);
    }
    // S2 restarts whenever it ends: it must join itself and where S1 leaves the saucer.
    s1.at(s1.duration());
    const tesk::Vector3f left = s1.position("tag_ufo");
    s2.at(0.0f);
    EXPECT_LT((s2.position("tag_ufo") - left).length(), 0.5f);
    s2.at(s2.duration());
    EXPECT_LT((s2.position("tag_ufo") - left).length(), 0.5f);
    EXPECT_GT(s2.duration(), 1.0f);
}

TEST_F(FinaleStagesTest, Scene15RidersGrowOutOfTheSaucerLandAndWalkOnTime) {
    StageProbe s1(kScene15 + "1");
    ASSERT_TRUE(s1.loaded());
    s1.at(4.6f);
    const tesk::Vector3f hover = s1.position("tag_ufo");
    for (const Rider& rider : kRiders) {
        SCOPED_TRACE(rider.tag);
        // Inside the saucer (hidden, under its middle) until well before it lands.
        s1.at(0.5f);
        EXPECT_LT(s1.tag(rider.tag)->scale.x, 0.01f);
        s1.at(rider.landed - 1.2f);
        EXPECT_LT(s1.tag(rider.tag)->scale.x, 0.01f);
        EXPECT_LT(flat(s1.position(rider.tag), hover), 5.0f);
        // Down the beam and full size on the ground by the landing sound.
        s1.at(rider.landed);
        EXPECT_NEAR(s1.tag(rider.tag)->scale.x, 1.0f, 1e-3f);
        EXPECT_LT(s1.position(rider.tag).z, 1.0f);
        // Walking just before the script's walk ends, standing from then on.
        s1.at(rider.walked - 0.3f);
        const tesk::Vector3f before = s1.position(rider.tag);
        s1.at(rider.walked - 0.3f + kStep);
        EXPECT_GT(flat(s1.position(rider.tag), before), 1.0f);
        s1.at(rider.walked);
        const tesk::Vector3f stood = s1.position(rider.tag);
        EXPECT_GT(flat(stood, hover), 150.0f) << "walks away from under the saucer";
        s1.at(13.5f);
        EXPECT_LT(flat(s1.position(rider.tag), stood), 0.5f);
        EXPECT_NEAR(s1.tag(rider.tag)->scale.x, 1.0f, 1e-3f);
    }
}

TEST_F(FinaleStagesTest, Scene15EndsOnAViewOfTheSpeakersAndShowsTheSaucerComingIn) {
    StageProbe s1(kScene15 + "1");
    ASSERT_TRUE(s1.loaded());
    const auto inPicture = [&](const std::string& tag, float z) {
        const tesk::Vector3f p = s1.onPicture("tag_cam_15", "tag_cam_target_15", s1.position(tag) + tesk::Vector3f(0, 0, z));
        // Inside the cinema bars, clear of the sides.
        return p.x > 0.05f && p.x < 0.95f && p.y > 0.12f && p.y < 0.88f;
    };
    // The nine lines run with the camera where S1 leaves it: the mayor, the alien, grandpa and
    // the trader speak them.
    s1.at(s1.duration());
    for (const char* speaker : {"tag_npc_mayor", "tag_npc_alien", "tag_npc_grandpa", "tag_trader"}) {
        EXPECT_TRUE(inPicture(speaker, 110.0f)) << speaker << " head";
        EXPECT_TRUE(inPicture(speaker, 0.0f)) << speaker << " feet";
        // The dialogue panel fills the lower two-fifths of the window: they stand above it.
        const tesk::Vector3f feet = s1.onPicture("tag_cam_15", "tag_cam_target_15", s1.position(speaker));
        EXPECT_LT(feet.y, 0.6f) << speaker << " feet behind the dialogue panel";
    }
    // The saucer stays in the picture as it comes in and until the last rider is down.
    for (float t = 0.0f; t < 11.6f; t += 0.5f) {
        s1.at(t);
        EXPECT_TRUE(inPicture("tag_ufo", 0.0f)) << "saucer at " << t;
    }
    // Each rider is in the picture from its landing to the end of its walk.
    for (const Rider& rider : kRiders) {
        for (float t = rider.landed; t <= rider.walked; t += 0.25f) {
            s1.at(t);
            EXPECT_TRUE(inPicture(rider.tag, 40.0f)) << rider.tag << " at " << t;
        }
    }
}

// ---- The outro ----

const float kWalkInEnd[9] = {14.0f, 16.0f, 10.1f, 14.0f, 6.2f, 14.0f, 6.2f, 10.1f, 14.0f};

std::string dancer(int i) { return "tag_npc_" + std::to_string(i + 1); }

std::vector<tesk::Vector3f> formationAt(StageProbe& stage, float t) {
    stage.at(t);
    std::vector<tesk::Vector3f> spots;
    for (int i = 0; i < 9; ++i) {
        spots.push_back(stage.position(dancer(i)));
    }
    return spots;
}

TEST_F(FinaleStagesTest, OutroDancersWalkInOnTimeAndFaceTheCamera) {
    StageProbe s1(kOutro + "1");
    ASSERT_TRUE(s1.loaded());
    EXPECT_GT(s1.duration(), 16.1f);
    s1.at(16.0f);
    EXPECT_TRUE(s1.playing());
    const std::vector<tesk::Vector3f> home = formationAt(s1, s1.duration());
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(dancer(i));
        const float end = kWalkInEnd[i];
        // Still on the way a little before the end time, in place at it and standing after.
        s1.at(end - 0.5f);
        EXPECT_GT(flat(s1.position(dancer(i)), home[static_cast<size_t>(i)]), 20.0f);
        s1.at(end);
        EXPECT_LT(flat(s1.position(dancer(i)), home[static_cast<size_t>(i)]), 1.0f);
        // Came in from off the square's middle: more than 400 units walked.
        s1.at(0.0f);
        EXPECT_GT(flat(s1.position(dancer(i)), home[static_cast<size_t>(i)]), 400.0f);
        // Faces the camera once arrived.
        s1.at(std::min(end + 0.5f, s1.duration()));
        const tesk::Vector3f eye = s1.position("tag_cam_outro");
        const tesk::Vector3f at = s1.position(dancer(i));
        const float towards = std::atan2(eye.x - at.x, -(eye.y - at.y)) * 57.29578f;
        EXPECT_NEAR(std::remainder(s1.heading(dancer(i)) - towards, 360.0f), 0.0f, 25.0f);
    }
}

TEST_F(FinaleStagesTest, OutroDanceStagesStartAndEndOnTheFormationAndKeepTheDancersBelowTheCredits) {
    StageProbe s1(kOutro + "1");
    ASSERT_TRUE(s1.loaded());
    const std::vector<tesk::Vector3f> home = formationAt(s1, s1.duration());
    s1.at(s1.duration());
    const tesk::Vector3f eye = s1.position("tag_cam_outro");
    const tesk::Vector3f target = s1.position("tag_cam_outro_target");
    for (int m = 2; m <= 5; ++m) {
        StageProbe stage(kOutro + std::to_string(m));
        ASSERT_TRUE(stage.loaded());
        SCOPED_TRACE(stage.name());
        if (m >= 3) {
            EXPECT_GE(stage.duration(), 7.9f);
            EXPECT_LE(stage.duration(), 10.1f);
        }
        // Any stage may follow any other: each joins the formation and the camera at both ends.
        for (float t : {0.0f, stage.duration()}) {
            const std::vector<tesk::Vector3f> spots = formationAt(stage, t);
            for (int i = 0; i < 9; ++i) {
                EXPECT_LT((spots[static_cast<size_t>(i)] - home[static_cast<size_t>(i)]).length(), 0.5f) << dancer(i) << " at " << t;
                EXPECT_NEAR(std::remainder(stage.heading(dancer(i)), 360.0f), 0.0f, 1.0f) << dancer(i) << " at " << t;
            }
            EXPECT_LT((stage.position("tag_cam_outro") - eye).length(), 0.5f);
            EXPECT_LT((stage.position("tag_cam_outro_target") - target).length(), 0.5f);
        }
        // The credits scroll over the upper third: heads below it, feet above the bottom bar,
        // and nobody walks through anybody.
        float closest = 1e9f;
        for (float t = 0.0f; t <= stage.duration(); t += 0.2f) {
            const std::vector<tesk::Vector3f> spots = formationAt(stage, t);
            for (int i = 0; i < 9; ++i) {
                const tesk::Vector3f head = stage.onPicture("tag_cam_outro", "tag_cam_outro_target", spots[static_cast<size_t>(i)] + tesk::Vector3f(0, 0, 110));
                const tesk::Vector3f feet = stage.onPicture("tag_cam_outro", "tag_cam_outro_target", spots[static_cast<size_t>(i)]);
                EXPECT_GT(head.y, 1.0f / 3.0f) << dancer(i) << " at " << t;
                EXPECT_LT(feet.y, 0.9f) << dancer(i) << " at " << t;
                EXPECT_GT(feet.x, 0.03f) << dancer(i) << " at " << t;
                EXPECT_LT(feet.x, 0.97f) << dancer(i) << " at " << t;
                for (int j = 0; j < i; ++j) {
                    closest = std::min(closest, flat(spots[static_cast<size_t>(i)], spots[static_cast<size_t>(j)]));
                }
            }
        }
        EXPECT_GT(closest, 40.0f);
    }
}

TEST_F(FinaleStagesTest, NoTagSpinsRoundBetweenTwoFrames) {
    std::vector<std::string> stems{kScene15 + "1", kScene15 + "2"};
    for (int m = 1; m <= 5; ++m) {
        stems.push_back(kOutro + std::to_string(m));
    }
    for (const std::string& stem : stems) {
        StageProbe stage(stem);
        ASSERT_TRUE(stage.loaded());
        const std::vector<std::string> names = stage.tagNames();
        ASSERT_FALSE(names.empty()) << stem;
        std::vector<float> before;
        for (float t = 0.0f; t <= stage.duration(); t += 1.0f / 15.0f) {
            stage.at(t);
            for (size_t k = 0; k < names.size(); ++k) {
                const float heading = stage.heading(names[k]);
                if (k < before.size()) {
                    // A turn of more than 40 degrees in a fifteenth of a second reads as a jump.
                    EXPECT_LT(std::fabs(std::remainder(heading - before[k], 360.0f)), 40.0f) << stem << " " << names[k] << " at " << t;
                }
            }
            before.clear();
            for (const std::string& name : names) {
                before.push_back(stage.heading(name));
            }
        }
    }
}

TEST_F(FinaleStagesTest, NobodyWalksThroughTheSquaresSnowmenFountainOrLamp) {
    // The town's own props, where the story scene puts them.
    std::unique_ptr<tesk::MOModel> town = tesk::ContentManager::getInstance()->CreateModel("store/models/qs_town.mob");
    ASSERT_NE(town, nullptr);
    struct Obstacle {
        tesk::Vector3f at;
        float clear;  // its own radius and a body's half-width
    };
    std::vector<Obstacle> obstacles;
    for (const tesk::MOTag* snowman : town->getTagsByPrefix("tag_town_snowman_")) {
        obstacles.push_back({snowman->position, 70.0f});
    }
    ASSERT_EQ(obstacles.size(), 3u);
    obstacles.push_back({town->getTag("tag_town_fountain")->position, 145.0f});
    obstacles.push_back({town->getTag("tag_town_lamp")->position, 25.0f});
    std::vector<std::string> stems{kScene15 + "1"};
    for (int m = 1; m <= 5; ++m) {
        stems.push_back(kOutro + std::to_string(m));
    }
    for (const std::string& stem : stems) {
        StageProbe stage(stem);
        ASSERT_TRUE(stage.loaded());
        std::vector<std::string> walkers;
        for (const std::string& name : stage.tagNames()) {
            if (name.rfind("tag_cam", 0) != 0 && name != "tag_ufo") {
                walkers.push_back(name);
            }
        }
        for (float t = 0.0f; t <= stage.duration(); t += 0.1f) {
            stage.at(t);
            for (const std::string& name : walkers) {
                for (const Obstacle& obstacle : obstacles) {
                    EXPECT_GT(flat(stage.position(name), obstacle.at), obstacle.clear) << stem << " " << name << " at " << t;
                }
            }
        }
    }
}

// ---- The top view for a person to look at ----

struct Picture {
    int width;
    int height;
    std::vector<uint8_t> rgb;
    Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 235) {}
    void dot(int x, int y, int r, uint32_t colour) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < width && py < height) {
                    uint8_t* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
                    p[0] = static_cast<uint8_t>(colour >> 16);
                    p[1] = static_cast<uint8_t>(colour >> 8);
                    p[2] = static_cast<uint8_t>(colour);
                }
            }
        }
    }
};

TEST_F(FinaleStagesTest, TopViewOfEveryStageIsWritten) {
    const uint32_t colours[9] = {0x2e8b57, 0xff69b4, 0xcccccc, 0x8b4513, 0xd62728, 0x9467bd, 0x1f3b73, 0xe6a100, 0x222222};
    std::vector<std::string> stems;
    for (int m = 1; m <= 5; ++m) {
        stems.push_back(kOutro + std::to_string(m));
    }
    stems.push_back(kScene15 + "1");
    // Three panels a row, each the square from -1000 to 1000 with north up.
    constexpr int kPanel = 450;
    Picture picture(kPanel * 3, kPanel * 2);
    const auto toPicture = [&](size_t panel, tesk::Vector3f p, int r, uint32_t colour) {
        const int left = static_cast<int>(panel % 3) * kPanel;
        const int top = static_cast<int>(panel / 3) * kPanel;
        const int x = static_cast<int>((p.x + 1000.0f) / 2000.0f * kPanel);
        const int y = static_cast<int>((1000.0f - p.y) / 2000.0f * kPanel);
        if (x >= 0 && y >= 0 && x < kPanel && y < kPanel) {
            picture.dot(left + x, top + y, r, colour);
        }
    };
    for (size_t panel = 0; panel < stems.size(); ++panel) {
        StageProbe stage(stems[panel]);
        ASSERT_TRUE(stage.loaded());
        for (int a = 0; a < 64; ++a) {
            // The fountain's basin, and the panel's edge.
            const float angle = static_cast<float>(a) * 6.2831853f / 64.0f;
            toPicture(panel, {130.0f * std::cos(angle), 250.0f + 130.0f * std::sin(angle), 0}, 0, 0x3070c0);
        }
        for (int k = 0; k < kPanel; ++k) {
            picture.dot(static_cast<int>(panel % 3) * kPanel + k, static_cast<int>(panel / 3) * kPanel, 0, 0x000000);
            picture.dot(static_cast<int>(panel % 3) * kPanel, static_cast<int>(panel / 3) * kPanel + k, 0, 0x000000);
        }
        const bool outro = panel < 5;
        std::vector<std::string> tags;
        if (outro) {
            for (int i = 0; i < 9; ++i) {
                tags.push_back(dancer(i));
            }
        } else {
            tags = {"tag_trader", "tag_npc_boy", "tag_npc_grandpa", "tag_npc_alien", "tag_npc_helper_1", "tag_npc_cook",
                    "tag_npc_mayor", "tag_npc_confect", "tag_npc_elder", "tag_npc_grandma"};
        }
        const std::string eye = outro ? "tag_cam_outro" : "tag_cam_15";
        for (float t = 0.0f; t <= stage.duration(); t += 0.1f) {
            stage.at(t);
            for (size_t i = 0; i < tags.size(); ++i) {
                toPicture(panel, stage.position(tags[i]), 0, colours[i % 9]);
            }
            toPicture(panel, stage.position(eye), 0, 0xff0000);
        }
        stage.at(stage.duration());
        for (size_t i = 0; i < tags.size(); ++i) {
            toPicture(panel, stage.position(tags[i]), 3, colours[i % 9]);
        }
    }
    tesk::test::PngSpec spec(uint32_t(picture.width), uint32_t(picture.height), 2, 8, picture.rgb);
    const std::string png = tesk::test::encodePng(spec);
    FILE* file = std::fopen("outro_formations.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

}  // namespace
}  // namespace vek::test
