/*
 * Checks the random number generator against a fixed sequence, and the integer and float helpers
 * that scale its numbers to a range. The helpers draw either from a generator passed to them or
 * from the shared one, so the same seed and the same order of calls give the same results.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace tesk {
namespace {

// Seeds whose first number is 0 and 32767: the two ends of the generator's range.
constexpr std::uint32_t kSeedFirstZero = 2708534849u;
constexpr std::uint32_t kSeedFirstMax = 4028364353u;

TEST(RandomTest, ClassicSequenceAndSeeding) {
    Random generator;  // unseeded: as seeded with 1
    // The sequence that rand() of the Microsoft C run-time gives for seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) {
        EXPECT_EQ(value, generator.next());
    }
    generator.seed(1);
    EXPECT_EQ(41, generator.next());

    Random a(20240611), b(7);
    b.seed(20240611);
    for (int i = 0; i < 100; ++i) {
        const int value = a.next();
        ASSERT_EQ(value, b.next());
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Random::kMax);
    }
    EXPECT_EQ(0, Random(kSeedFirstZero).next());
    EXPECT_EQ(32767, Random(kSeedFirstMax).next());
}

TEST(RandomTest, RandomIntAtTheEndsOfTheGenerator) {
    struct Case {
        std::uint32_t seed;
        int min, max, expected;
    };
    // The divisors in the notes below come from 32767 / count + 1, where count is max - min + 1.
    // For 0..9 that is 3276.7 + 1 = 3277.7. The added 1 keeps the highest draw below count, so
    // truncation never gives max + 1.
    const Case cases[] = {
        {kSeedFirstZero, 0, 9, 0},
        {kSeedFirstMax, 0, 9, 9},  // 32767 / 3277.7 = 9.997
        {kSeedFirstZero, -5, 5, -5},
        {kSeedFirstMax, -5, 5, 5},  // 32767 / 2979.8 - 5 = 5.996
        {kSeedFirstMax, 1, 2, 2},
        {kSeedFirstMax, 9, 0, 9},  // bounds in the wrong order
        {1, 0, 9, 0},              // 41 / 3277.7
        {1, 100, 200, 100},        // 41 / 325.4 + 100, truncated
    };
    for (const Case& c : cases) {
        Random generator(c.seed);
        EXPECT_EQ(c.expected, randomInt(generator, c.min, c.max))
            << c.min << ".." << c.max << " seed " << c.seed;
    }
}

TEST(RandomTest, RandomIntStaysInRangeAndCoversIt) {
    Random generator(99);
    std::set<int> seen;
    // With ten values the chance of missing one in 2000 draws is negligible, and the fixed seed
    // makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        const int value = randomInt(generator, 0, 9);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 9);
        seen.insert(value);
    }
    EXPECT_EQ(10u, seen.size());

    // Equal bounds give the bound without drawing a number.
    Random a(5), b(5);
    EXPECT_EQ(5, randomInt(a, 5, 5));
    // Had the call with equal bounds drawn a number, a would now be one step ahead of b.
    EXPECT_EQ(b.next(), a.next());
}

TEST(RandomTest, RandomFloatKeepsItsRangeAboveHigh) {
    Random top(kSeedFirstMax);
    // With 0 and 1 the result lies in [0, 2): 32767 / (32767 / 2 + 1).
    EXPECT_NEAR(1.99988f, randomFloat(top, 0.0f, 1.0f), 1e-5f);
    Random bottom(kSeedFirstZero);
    EXPECT_EQ(-150.0f, randomFloat(bottom, -150.0f, 150.0f));

    EXPECT_EQ(3.5f, randomFloat(top, 3.5f, 3.5f));

    // Either order of the bounds gives the same numbers.
    Random a(31), b(31);
    for (int i = 0; i < 50; ++i) {
        const float value = randomFloat(a, 0.0f, 1000.0f);
        ASSERT_EQ(value, randomFloat(b, 1000.0f, 0.0f));
        ASSERT_GE(value, 0.0f);
        // The limit is high + 1 and not high, because the span is counted as high - low + 1, as it
        // is for integers.
        ASSERT_LT(value, 1001.0f);
    }
}

TEST(RandomTest, SharedGeneratorIsSeedable) {
    // The helpers without a generator argument draw from this shared instance, so seeding it again
    // replays both calls.
    Random::getInstance()->seed(1234);
    const int i1 = randomInt(0, 1000);
    const float f1 = randomFloat(-1.0f, 1.0f);
    Random::getInstance()->seed(1234);
    EXPECT_EQ(i1, randomInt(0, 1000));
    EXPECT_EQ(f1, randomFloat(-1.0f, 1.0f));
    // A separate generator with the same seed gives the same first number, so the shared one
    // differs only in who may draw from it.
    Random copy(1234);
    EXPECT_EQ(randomInt(copy, 0, 1000), i1);
}

}  // namespace
}  // namespace tesk
