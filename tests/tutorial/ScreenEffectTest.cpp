// The tutorial's on-screen effect through its states on a hand-driven real clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/ScreenEffect.h"

namespace vek::test {
namespace {

// Takes the effect through its states by calling step() with chosen times, so that each phase can
// be checked at an exact fraction of its duration. The first step after start() or stop() sets the
// time from which the phase counts, whatever its value. From there the side shrinks from five
// screen widths to the asked size, the point slides from the centre to its goal, the side pulses,
// and stop() lets the alpha fade to nothing.
constexpr float kWidth = 1280.0f;
constexpr float kHeight = 800.0f;

TEST(ScreenEffectTest, ShrinksOntoTheCentreSlidesToItsPointPulsesAndFadesOut) {
    ScreenEffect effect;
    effect.stop();
    EXPECT_EQ(effect.getState(), ScreenEffect::kOff) << "stopping nothing starts nothing";

    effect.start(300.0f, 200.0f, 400.0f, 1000);
    EXPECT_EQ(effect.getState(), ScreenEffect::kStarting);
    effect.step(5000, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kShrinking);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(effect.getScale(), 5.0f * kWidth);
    EXPECT_FLOAT_EQ(effect.getPoint().x, 640.0f);
    EXPECT_FLOAT_EQ(effect.getPoint().y, 400.0f);

    // Half of the 1000 has passed since the step at 5000, so the side is 6400 - 6000 * 0.5 = 3400.
    effect.step(5500, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getScale(), 5.0f * kWidth + (400.0f - 5.0f * kWidth) * 0.5f);
    EXPECT_EQ(effect.getState(), ScreenEffect::kShrinking);
    effect.step(6000, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getScale(), 400.0f);
    EXPECT_EQ(effect.getState(), ScreenEffect::kSliding);

    // The slide began at 6000, so a quarter is done: x is 640 - 85 = 555 and y is 400 - 50 = 350.
    effect.step(6250, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getPoint().x, 640.0f + (300.0f - 640.0f) * 0.25f);
    EXPECT_FLOAT_EQ(effect.getPoint().y, 400.0f + (200.0f - 400.0f) * 0.25f);
    effect.step(7000, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kArrived);
    EXPECT_FLOAT_EQ(effect.getPoint().x, 300.0f);

    effect.step(7016, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kPulsing);
    // The pulse swings the side 25 either way around the asked size, frame by frame.
    float smallest = 1e9f;
    float largest = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        effect.step(7016 + 16 * static_cast<uint32_t>(frame), kWidth, kHeight);
        smallest = std::min(smallest, effect.getScale());
        largest = std::max(largest, effect.getScale());
    }
    EXPECT_NEAR(largest, 425.0f, 0.1f);
    EXPECT_NEAR(smallest, 375.0f, 0.1f);
    EXPECT_EQ(effect.getState(), ScreenEffect::kPulsing);

    effect.stop();
    EXPECT_EQ(effect.getState(), ScreenEffect::kStopping);
    EXPECT_EQ(effect.getDuration(), 1000);
    // The fade counts from this step and not from stop(). At 20250 a quarter of the 0.5 is gone,
    // which leaves 0.375.
    effect.step(20000, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kFading);
    effect.step(20250, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.375f);
    EXPECT_FLOAT_EQ(effect.getPoint().x, 300.0f) << "it fades where it stood";
    effect.step(21000, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kFaded);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.0f);
    effect.step(21016, kWidth, kHeight);
    EXPECT_EQ(effect.getState(), ScreenEffect::kOff);
}

// The fade takes 1000 here too and not the 3000 given to start(): it begins at 1016, and 500 later
// the alpha is down from 0.5 to 0.25.
TEST(ScreenEffectTest, AStopWhileShrinkingFadesFromHalfDark) {
    ScreenEffect effect;
    effect.start(100.0f, 100.0f, 200.0f, 3000);
    effect.step(0, kWidth, kHeight);
    effect.step(1000, kWidth, kHeight);
    effect.stop();
    effect.step(1016, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.5f);
    effect.step(1516, kWidth, kHeight);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.25f);
}

}  // namespace
}  // namespace vek::test
