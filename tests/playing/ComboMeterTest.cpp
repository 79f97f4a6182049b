/*
 * Drives a ComboMeter by hand, with points and clock times passed in as plain numbers, and
 * collects each bonus it pays through its callback. Gains raise the points and pay bonuses in
 * table order, decay takes single points away as time passes, and a rush fills the meter by itself
 * until a bonus ends it. Points, threshold and the points at the last gain are shared by these
 * paths, so the order of the calls matters within a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/ComboMeter.h"

namespace vek {
namespace {

// The callback holds this object's address, so a Meter must not be copied or moved. The list is
// declared first and so outlives the meter that writes to it.
struct Meter {
    std::vector<int32_t> paid;
    ComboMeter meter{[this](int32_t bonus) { paid.push_back(bonus); }};
};

TEST(ComboMeter, TenProductsAtTheDoubleMultiplierPayTheFirstBonus) {
    Meter m;
    for (int product = 0; product < 9; ++product) {
        // Nine gains of 2 make 18, still short of the first bonus at 20.
        EXPECT_FALSE(m.meter.add(2.0f, 100u * product));
    }
    EXPECT_TRUE(m.meter.add(2.0f, 1000));
    EXPECT_FLOAT_EQ(m.meter.getPoints(), 20.0f);
    EXPECT_EQ(m.paid, (std::vector<int32_t>{20}));
}

TEST(ComboMeter, OneBonusPerGainInTableOrder) {
    struct Case {
        float before;
        float gain;
        std::vector<int32_t> paid;
        float threshold;
    };
    const Case cases[] = {
        {35.0f, 10.0f, {20, 50}, 50.0f},  // 20 reached at 35, the gain to 45 pays 50
        {0.0f, 65.0f, {20}, 20.0f},        // straight to 65: only the first row
        {0.0f, 19.0f, {}, 0.0f},
    };
    for (const Case& c : cases) {
        Meter m;
        if (c.before > 0.0f) {
            m.meter.add(c.before, 0);
        }
        m.meter.add(c.gain, 10);
        EXPECT_EQ(m.paid, c.paid) << c.before << " + " << c.gain;
        EXPECT_FLOAT_EQ(m.meter.getThreshold(), c.threshold);
    }
}

TEST(ComboMeter, AHundredPaysFiveHundredAndEmptiesTheMeter) {
    Meter m;
    m.meter.add(20.0f, 0);
    m.meter.add(20.0f, 0);
    m.meter.add(20.0f, 0);
    m.meter.add(20.0f, 0);
    // The fifth gain pays 500 but returns false, unlike the gain that paid the first bonus.
    EXPECT_FALSE(m.meter.add(20.0f, 0));
    EXPECT_EQ(m.paid, (std::vector<int32_t>{20, 50, 100, 300, 500}));
    EXPECT_FLOAT_EQ(m.meter.getPoints(), 0.0f);
    EXPECT_FLOAT_EQ(m.meter.getThreshold(), 0.0f);
    m.meter.add(20.0f, 0);
    EXPECT_EQ(m.paid.back(), 20);
}

TEST(ComboMeter, DecayPaceFollowsThePointsAtTheLastGain) {
    // The interval is 25000 divided by the points: 500 ms at 50, 1250 ms at 20. It stays fixed
    // between gains; worked out again at 49 points it would be 510 ms, and the second step would
    // come too late.
    for (const auto& [points, interval] : {std::pair{50.0f, 500u}, std::pair{20.0f, 1250u}}) {
        Meter m;
        m.meter.setCap(static_cast<uint32_t>(points));
        m.meter.add(points, 1000);
        m.meter.decay(1000 + interval - 1);
        EXPECT_FLOAT_EQ(m.meter.getPoints(), points);
        m.meter.decay(1000 + interval);
        EXPECT_FLOAT_EQ(m.meter.getPoints(), points - 1.0f);
        m.meter.decay(1000 + 2 * interval);
        EXPECT_FLOAT_EQ(m.meter.getPoints(), points - 2.0f);
    }
}

TEST(ComboMeter, CapHoldsThePoints) {
    Meter m;
    m.meter.setCap(15);
    // Without the cap, 40 points would pay the first bonus.
    m.meter.add(40.0f, 0);
    EXPECT_FLOAT_EQ(m.meter.getPoints(), 15.0f);
    EXPECT_TRUE(m.paid.empty());
}

TEST(ComboMeter, RushFillsWithoutDecayUntilTheNextBonus) {
    Meter m;
    m.meter.startRush();
    for (int frame = 0; frame < 100; ++frame) {
        m.meter.stepRush(0.05f);  // 5 s: 15 points
        m.meter.decay(10000u * frame);
    }
    EXPECT_NEAR(m.meter.getPoints(), 15.0f, 1e-3);
    EXPECT_TRUE(m.meter.isRushing());
    while (m.meter.isRushing()) {
        m.meter.stepRush(0.05f);
    }
    EXPECT_EQ(m.paid, (std::vector<int32_t>{20}));
    EXPECT_FALSE(m.meter.isDecayFrozen());
}

TEST(ComboMeter, DecayAfterARushWithoutGainUsesTheCurrentPoints) {
    Meter m;
    m.meter.startRush();
    // Ten seconds at 3 points a second would make 30, more than enough to reach the bonus.
    for (int frame = 0; frame < 200; ++frame) {
        m.meter.stepRush(0.05f);  // to 20: the bonus ends the rush
    }
    ASSERT_FALSE(m.meter.isRushing());
    // Points from a rush are not recorded as a gain, so decay finds 0 here and has to take its
    // pace from the current points.
    ASSERT_FLOAT_EQ(m.meter.getPointsAtGain(), 0.0f);
    const float before = m.meter.getPoints();
    m.meter.decay(5000);  // 25000 / 20 = 1250 ms, long past
    EXPECT_FLOAT_EQ(m.meter.getPoints(), before - 1.0f);
}

TEST(ComboMeter, EmptiedByDecayStartsTheThresholdsAgain) {
    Meter m;
    m.meter.setCap(20);
    m.meter.add(20.0f, 0);
    m.meter.setCap(0);
    // At 1250 ms a point, 20 points last about 25 seconds; the limit of 60 seconds only ends the
    // loop if the meter never empties.
    for (uint32_t now = 0; now < 60000 && m.meter.getPoints() > 0.0f; now += 100) {
        m.meter.decay(now);
    }
    EXPECT_FLOAT_EQ(m.meter.getPoints(), 0.0f);
    EXPECT_FLOAT_EQ(m.meter.getThreshold(), 0.0f);
    m.meter.add(20.0f, 70000);
    EXPECT_EQ(m.paid, (std::vector<int32_t>{20, 20}));
}

}  // namespace
}  // namespace vek
