// The level-end show on the recording device with frame times the test gives: silver, gold
// with its streamers and a burstless rule, no medal, and the last level's long show and fade
// that leaves the level once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "FieldFixture.h"
#include "core/Random.h"
#include "graphics/VertexBatch.h"
#include "level/Fireworks.h"
#include "level/IFireworksHost.h"
#include "resource/MOModel.h"

namespace vek::test {
namespace {

// Drives a show frame by frame and checks both its own state and the calls it makes on its host.
// The fake host counts quads and exits and keeps the sound indices, while the show is asked for
// its fireworks, streamers, launches and fade. Successive play calls on one show continue it, so a
// test can stop just before a time limit, look, and then step over it.
constexpr float kShowFrame = 1.0f / 30.0f;

class FakeShowHost : public IFireworksHost {
public:
    int getFireworksWidth() const override { return 800; }
    int getFireworksHeight() const override { return 600; }
    // Records the call, then appends six vertices that all lie on the centre. The quad has no
    // area, since only the vertex count and the call itself matter here.
    void addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch, const tesk::Matrix4f&,
                          float halfSize) override {
        ++quads;
        lastQuad = centre;
        lastSize = halfSize;
        // Six vertices, as the scene's helper appends them.
        if (batch.count + 6 > batch.capacity) {
            // Growing by 64 from the current count leaves room for ten quads: an empty batch gets
            // 64, and the eleventh quad (60 + 6 > 64) raises it to 124.
            batch.capacity = batch.count + 64;
            // Because realloc is used, the incoming pointer must be null or come from the malloc
            // family.
            batch.vertices = static_cast<tesk::VertexBatch::Vertex*>(
                std::realloc(batch.vertices, batch.capacity * sizeof(tesk::VertexBatch::Vertex)));
        }
        for (int i = 0; i < 6; ++i) {
            batch.vertices[batch.count++] = {centre.x, centre.y, centre.z, 0, 0};
        }
    }
    void playFireworkSound(int index) override { sounds.push_back(index); }
    void leaveLevel() override { ++left; }

    int quads = 0;
    tesk::Vector3f lastQuad;
    float lastSize = 0;
    std::vector<int> sounds;
    // A counter rather than a flag, so that a second exit would show.
    int left = 0;
};

class FireworksTest : public FieldTest {
protected:
    // Runs the show for the seconds given, one 1/30 s frame at a time.
    void play(Fireworks& show, float seconds, int medal, bool lastLevel) {
        // The small margin absorbs float rounding in the running sum: 0.2 s gives 6 frames, where
        // a sum just under 0.2 could otherwise add a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kShowFrame) {
            show.run(kShowFrame, medal, lastLevel);
        }
    }

    FakeShowHost host;
    // The fixed seed makes every run draw the same show.
    tesk::Random random{2024};
};

TEST_F(FireworksTest, SilverShowsFourFireworksAndStopsLaunchingAfterThreeSeconds) {
    Fireworks show(host, &random);
    play(show, 2.9f, Fireworks::kSilver, false);
    ASSERT_EQ(show.getFireworks().size(), 4u);
    const std::set<std::string> bursts = {"firework_2", "firework_3", "firework_4", "firework_5"};
    for (const Fireworks::Firework& firework : show.getFireworks()) {
        EXPECT_EQ(firework.name, "firework_1");
        EXPECT_TRUE(bursts.count(firework.burstName)) << firework.burstName;
        EXPECT_TRUE(firework.randomPlacement);
    }
    EXPECT_GT(show.getLaunches(), 0);
    // Carries the show from 2.9 s to 3.1 s, past the stop, so the launch count read next must be
    // final.
    play(show, 0.2f, Fireworks::kSilver, false);
    const int launched = show.getLaunches();
    const int flying = show.countFlying();
    play(show, 6.0f, Fireworks::kSilver, false);
    EXPECT_EQ(show.getLaunches(), launched);
    // Rockets in the air at the stop flew on to their end.
    EXPECT_EQ(show.countFlying(), 0);
    EXPECT_TRUE(flying > 0 || launched > 0);
    EXPECT_TRUE(show.getStreamers().empty());
    EXPECT_EQ(host.quads, 0);
    // Sounds go with launches, by the firework's index.
    EXPECT_EQ(static_cast<int>(host.sounds.size()), launched);
    for (int index : host.sounds) {
        EXPECT_LT(index, 4);
    }
}

TEST_F(FireworksTest, NoMedalShowsNothing) {
    Fireworks show(host, &random);
    device->clearRecords();
    play(show, 5.0f, Fireworks::kNoMedal, false);
    EXPECT_TRUE(show.getFireworks().empty());
    EXPECT_EQ(show.getLaunches(), 0);
    EXPECT_TRUE(show.getStreamers().empty());
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(host.left, 0);
}

TEST_F(FireworksTest, GoldShowsSixFireworksAndFallingStreamers) {
    Fireworks show(host, &random);
    play(show, 1.0f, Fireworks::kGold, false);
    ASSERT_EQ(show.getFireworks().size(), static_cast<size_t>(Fireworks::kGoldCount));
    for (const Fireworks::Firework& firework : show.getFireworks()) {
        const auto& rules = Fireworks::goldRules();
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const FireworkRule& r) { return r.name == firework.name; });
        // Has to be an ASSERT: the lines below dereference the iterator.
        ASSERT_NE(rule, rules.end()) << firework.name;
        EXPECT_EQ(rule->bursts.empty(), firework.burstName.empty());
        EXPECT_EQ(firework.burst != nullptr, !firework.burstName.empty());
    }
    ASSERT_FALSE(show.getStreamers().empty());
    EXPECT_GT(host.quads, 0);
    // A copy, not a reference, because the next run moves the streamer and the old y is needed for
    // comparison.
    const Fireworks::Streamer first = show.getStreamers().front();
    EXPECT_GE(first.size, 4.0f);
    EXPECT_LE(first.size, 16.0f);
    EXPECT_GE(first.x, 20.0f);
    EXPECT_LE(first.x, 800.0f);
    EXPECT_FLOAT_EQ(first.z, -64.0f);
    show.run(kShowFrame, Fireworks::kGold, false);
    EXPECT_NEAR(show.getStreamers().front().y, first.y + first.speed * kShowFrame, 0.01f);
    // After five seconds no new streamer comes and the last ones fall out of the window.
    play(show, 5.0f, Fireworks::kGold, false);
    play(show, 7.0f, Fireworks::kGold, false);
    EXPECT_TRUE(show.getStreamers().empty());
    EXPECT_EQ(show.countFlying(), 0);
}

TEST_F(FireworksTest, ARuleWithoutBurstsLaunchesAlone) {
    // Seeds until a gold show holds the lone "firework_5".
    bool found = false;
    for (uint32_t seed = 1; seed < 200 && !found; ++seed) {
        // Declared before the show, which holds its address, so that it is destroyed after it.
        tesk::Random seeded(seed);
        Fireworks show(host, &seeded);
        show.run(kShowFrame, Fireworks::kGold, false);
        for (const Fireworks::Firework& firework : show.getFireworks()) {
            if (firework.name == "firework_5") {
                found = true;
                EXPECT_TRUE(firework.burstName.empty());
                EXPECT_EQ(firework.burst, nullptr);
            }
        }
        if (found) {
            // Runs the show on with a null burst among its fireworks.
            play(show, 4.0f, Fireworks::kGold, false);
            EXPECT_GT(show.getLaunches(), 0);
        }
    }
    // Without this the test would pass even if no seed gave the firework.
    EXPECT_TRUE(found);
}

TEST_F(FireworksTest, TheLastLevelFadesToBlackInSeventeenSecondsAndLeavesOnce) {
    Fireworks show(host, &random);
    play(show, 16.9f, Fireworks::kGold, true);
    // The extra one is the spray at the front, which has a fixed place.
    ASSERT_EQ(show.getFireworks().size(), 1u + Fireworks::kLastLevelCount);
    EXPECT_EQ(show.getFireworks().front().name, "rocket_spray");
    EXPECT_FALSE(show.getFireworks().front().randomPlacement);
    EXPECT_LT(show.getFade(), 255.0f);
    EXPECT_EQ(host.left, 0);
    play(show, 0.2f, Fireworks::kGold, true);
    // The run goes about 0.1 s beyond the seventeen seconds, so the fade must also stop at 255.
    EXPECT_FLOAT_EQ(show.getFade(), 255.0f);
    EXPECT_EQ(host.left, 1);
    play(show, 2.0f, Fireworks::kGold, true);
    EXPECT_EQ(host.left, 1);
    // Sounds only for the first 24 fireworks.
    for (int index : host.sounds) {
        EXPECT_LT(index, Fireworks::kSounds);
    }
}

TEST_F(FireworksTest, TheLastLevelWithoutAMedalOnlyFadesAndWithSilverStopsAfterThreeSeconds) {
    Fireworks bare(host, &random);
    play(bare, 18.0f, Fireworks::kNoMedal, true);
    EXPECT_EQ(bare.getLaunches(), 0);
    EXPECT_EQ(host.left, 1);

    // Shares the host with the first show, but its 11.1 s end before the fade does.
    Fireworks silver(host, &random);
    play(silver, 3.1f, Fireworks::kSilver, true);
    EXPECT_EQ(silver.getFireworks().size(), 1u + Fireworks::kLastLevelCount);
    const int launched = silver.getLaunches();
    EXPECT_GT(launched, 0);
    play(silver, 8.0f, Fireworks::kSilver, true);
    EXPECT_EQ(silver.getLaunches(), launched);
}

}  // namespace
}  // namespace vek::test
