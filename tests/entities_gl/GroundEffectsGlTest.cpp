// A working mixer seen from straight above under llvmpipe: its shadow darkens the field, its
// aura glows round it and turns with the clock, and the highlighted model is brighter.
#include <gtest/gtest.h>

#include <cmath>

#include "GlFarmFixture.h"
#include "model/Building.h"

namespace vek::test {
namespace {

// Compares pictures of one mixer taken from the same camera in different states. Each shot renders
// a frame with the ground effects, and the model if wanted, and returns the pixels; the tests then
// compare single points, total brightness or the number of changed pixels. Time moves only when a
// test advances the clock, so any difference between shots comes from what the test changed.
constexpr int kSize = 160;
constexpr uint32_t kGroundClear = 0xff404040u;

class GroundEffectsGlTest : public GlFarmTest {
protected:
    GroundEffectsGlTest() : GlFarmTest(kSize, kSize) {}

    // Draws the mixer's ground effects (and its model when asked) from above.
    std::vector<uint8_t> shot(Building& mixer, bool model) {
        tesk::Camera camera(kSize, kSize);
        camera.setTarget({0, 0, 0});
        // The tiny y offset keeps the view from being parallel to the up direction (0, 0, 1),
        // which would leave the camera's sideways axis undefined.
        camera.setPosition({0, -0.01f, 260});
        renderer->setCamera(&camera);
        renderer->setClearColour(kGroundClear);
        // Refers to this call's arguments, so it is replaced on each shot and runs only inside
        // renderFrame below.
        host->onDraw = [&] {
            mixer.drawGroundEffects();
            if (model) {
                mixer.draw(false);
            }
            renderer->flush();
        };
        EXPECT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        std::vector<uint8_t> rgb = readBack();
        // The camera ends with this function, so the renderer must not keep its address.
        renderer->setCamera(nullptr);
        return rgb;
    }
    static int brightness(const std::vector<uint8_t>& rgb, int x, int y) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * kSize + x) * 3];
        return p[0] + p[1] + p[2];
    }
    // The largest total, 160 x 160 x 3 x 255, is about 19.6 million and fits a 32-bit long.
    static long sum(const std::vector<uint8_t>& rgb) {
        long total = 0;
        for (uint8_t v : rgb) {
            total += v;
        }
        return total;
    }
};

// The idle shot is the baseline for the shadow and the aura; two later shots show the turning.
TEST_F(GroundEffectsGlTest, WorkingMixerCastsShadowAndATurningAura) {
    profile.setItemCount(301, 3);
    Building mixer(111, 1, 4, &profile);
    const std::vector<uint8_t> idle = shot(mixer, false);
    // The clear colour has 0x40 in each channel, so bare ground sums to 192 and the shadowed
    // centre must be below 172.
    const int clear = 3 * 0x40;
    EXPECT_LT(brightness(idle, kSize / 2, kSize / 2), clear - 20) << "the shadow darkens the ground";
    // The corner must keep the exact clear colour, so the shadow ends before it.
    EXPECT_EQ(brightness(idle, 2, 2), clear);

    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    clock.advance(1000);
    const std::vector<uint8_t> first = shot(mixer, false);
    EXPECT_GT(sum(first), sum(idle) + 20000) << "the aura glows while working";
    clock.advance(700);  // about 20 degrees of turn
    const std::vector<uint8_t> later = shot(mixer, false);
    int changed = 0;
    for (size_t i = 0; i < first.size(); i += 3) {
        const int a = first[i] + first[i + 1] + first[i + 2];
        const int b = later[i] + later[i + 1] + later[i + 2];
        // Only a change of more than 60 over three channels counts, so faint flicker is not taken
        // for motion.
        changed += std::abs(a - b) > 60 ? 1 : 0;
    }
    EXPECT_GT(changed, 200) << "the rays have moved";
}

TEST_F(GroundEffectsGlTest, HighlightedBuildingIsBrighter) {
    Building mixer(111, 1, 4, &profile);
    const long plain = sum(shot(mixer, true));
    mixer.setHighlighted(true);
    const long lit = sum(shot(mixer, true));
    EXPECT_GT(lit, plain + 20000);
    mixer.setHighlighted(false);
    // Exact equality works because the clock stood still; the highlight must leave nothing behind.
    EXPECT_EQ(sum(shot(mixer, true)), plain);
}

}  // namespace
}  // namespace vek::test
