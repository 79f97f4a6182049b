#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/Random.h"
#include "hud/GameMenu.h"
#include "level/GameStatus.h"
#include "level/PlayRules.h"

namespace vek {
namespace {

TEST(PlayRules, ChanceRule) {
    tesk::Random random(7);
    int fired = 0;
    for (int draw = 0; draw < 1000; ++draw) {
        EXPECT_FALSE(PlayRules::chanceFires(0.0f, random));
        EXPECT_TRUE(PlayRules::chanceFires(1.0f, random));
        // Just below 1 the draw's range is empty: certain, not never.
        EXPECT_TRUE(PlayRules::chanceFires(0.95f, random));
        fired += PlayRules::chanceFires(0.5f, random) ? 1 : 0;  // randomInt(0, 5) == 1
    }
    EXPECT_GT(fired, 100);
    EXPECT_LT(fired, 250);
}

TEST(PlayRules, MoleKind) {
    struct Case {
        std::array<int32_t, 3> left;
        int32_t r;
        int32_t kind;
    };
    const Case cases[] = {
        {{0, 0, 4}, 0, 2},   // only hard moles left: every mole is hard
        {{0, 0, 4}, 1, 2},
        {{3, 0, 2}, 1, 2},   // easy and hard left, r = 1: the search from kind 1 finds 2
        {{3, 0, 2}, 0, 0},
        {{3, 2, 0}, 2, 0},   // wraps from 2 to 0
        {{0, 0, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayRules::moleKind(c.left, c.r), c.kind) << c.left[0] << c.left[1] << c.left[2] << " r " << c.r;
    }
    EXPECT_EQ(PlayRules::moleKindsLeft({3, 0, 2}), 2);
}

TEST(PlayRules, Medal) {
    struct Case {
        uint32_t time;
        int32_t gold;
        int32_t silver;
        int32_t medal;
    };
    const Case cases[] = {
        {61000, 60000, 90000, 2}, {61001, 60000, 90000, 1}, {91000, 60000, 90000, 1},
        {91001, 60000, 90000, 0}, {61001, 60000, 50000, 0},
        // A gold time longer than the silver time gives gold up to gold + 1000.
        {90000, 120000, 60000, 2}, {121000, 120000, 60000, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayRules::medalFor(c.time, c.gold, c.silver), c.medal) << c.time;
    }
}

TEST(PlayRules, StorageBonusCompoundsStepByStepAndSettles) {
    // Each step takes the value of the whole storage, the extra it has so far included.
    const int32_t steps[] = {50, 75, 87, 93, 96, 98, 99, 99, 99};
    int32_t extra = 0;
    for (const int32_t expected : steps) {
        extra = PlayRules::bonusCapacity(0.5f, 100, extra);
        EXPECT_EQ(extra, expected);
    }
    // Level 33's quarter settles at a third of its storage, not a quarter.
    extra = 0;
    for (int step = 0; step < 100; ++step) {
        extra = PlayRules::bonusCapacity(0.25f, 300, extra);
    }
    EXPECT_EQ(extra, 99);
    EXPECT_EQ(PlayRules::bonusCapacity(0.0f, 100, 40), 0);
}

TEST(PlayRules, InputStatuses) {
    const int32_t input[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 21, 24, 30, 31, 33, 37, 39};
    for (int32_t status = 0; status <= 39; ++status) {
        const bool expected = std::find(std::begin(input), std::end(input), status) != std::end(input);
        EXPECT_EQ(PlayRules::isGameInputStatus(status), expected) << status;
    }
}

TEST(PlayRules, Escape) {
    struct Case {
        int32_t status;
        bool tutorial;
        int32_t next;
    };
    const Case cases[] = {
        {GAME_STATUS_PAUSE, false, GAME_STATUS_UNPAUSE},
        {GAME_STATUS_GOALS_SCREEN, false, -1},
        {GAME_STATUS_RESULTS_SCREEN, false, -1},
        {GAME_STATUS_TO_OPEN, false, -1},
        {GAME_STATUS_EXIT, false, -1},
        {GAME_STATUS_SHOP_SELL, false, GAME_STATUS_TO_PLAY},
        {GAME_STATUS_SHOP_BUY, true, GAME_STATUS_TO_PAUSE},
        {GAME_STATUS_PLAY, false, GAME_STATUS_TO_PAUSE},
        {GAME_STATUS_SHOP_STORAGE, false, GAME_STATUS_TO_PAUSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayRules::escapeStatus(c.status, c.tutorial), c.next) << c.status;
    }
}

TEST(PlayRules, HammerCursor) {
    struct Case {
        int32_t mode;
        bool over;
        uint32_t elapsed;
        int32_t next;
    };
    const Case cases[] = {
        {0, true, 0, 1}, {0, false, 0, 0}, {1, false, 0, 0}, {1, true, 500, 1}, {2, true, 99, 2},
        {2, true, 100, 3}, {2, false, 0, 0}, {3, true, 99, 3}, {3, true, 100, 1}, {3, false, 500, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayRules::nextCursorMode(c.mode, c.over, c.elapsed), c.next) << c.mode << c.over << c.elapsed;
    }
}

TEST(PlayRules, CodesAndRewards) {
    EXPECT_EQ(PlayRules::targetEventCode(0), 14);
    EXPECT_EQ(PlayRules::targetEventCode(8), 13);
    EXPECT_EQ(PlayRules::targetEventCode(12), 25);
    EXPECT_EQ(PlayRules::targetEventCode(13), 0);
    EXPECT_EQ(PlayRules::moleReward(0), 20);
    EXPECT_EQ(PlayRules::moleReward(2), 50);
    EXPECT_EQ(PlayRules::productOfBuilding(111), 302);
    EXPECT_EQ(PlayRules::productOfBuilding(104), 401);
    EXPECT_EQ(PlayRules::productOfBuilding(106), 0);
    EXPECT_EQ(PlayRules::productOfBuilding(183), 325);
}

// A site's and a building's boards show what the building makes, the good its hint names as its
// product: the butchery's boards show its minced meat, not the pork it takes.
TEST(PlayRules, EveryBoardShowsItsBuildingsProduct) {
    for (int32_t block = 110; block <= 180; block += 5) {
        for (int32_t code = block; code < block + 5; ++code) {
            EXPECT_EQ(PlayRules::productOfBuilding(code), GameMenu::buildingProduct(block + 1)) << code;
        }
    }
    EXPECT_EQ(PlayRules::productOfBuilding(131), 310);
}

TEST(PlayRules, RandomPointInRect) {
    tesk::Random random(3);
    for (int draw = 0; draw < 200; ++draw) {
        const tesk::Vector3f point = PlayRules::randomPointInRect(100.0f, -50.0f, -100.0f, 50.0f, random);
        EXPECT_GE(point.x, -100.0f);
        EXPECT_LT(point.x, 101.0f);
        EXPECT_GE(point.y, -50.0f);
        EXPECT_LT(point.y, 51.0f);
        EXPECT_FLOAT_EQ(PlayRules::randomPointInRect(7.0f, 0.0f, 7.0f, 0.0f, random).x, 7.0f);
    }
}

}  // namespace
}  // namespace vek
