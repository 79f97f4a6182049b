/*
 * Holds the play scene's rules as functions of their arguments, with no state kept between calls.
 * Random rules draw from the generator they are given, while moleKind takes a number already
 * drawn. Lookups answer out-of-range input with 0, and -1 stands for no mole kind or no status to
 * change to.
 */
#include "level/PlayRules.h"

#include <algorithm>

#include "core/Random.h"
#include "level/GameStatus.h"

namespace vek {

bool PlayRules::chanceFires(float chance, tesk::Random& random) {
    if (chance <= 0.0f) {
        return false;
    }
    if (chance >= 1.0f) {
        return true;
    }
    // Just below 1 the range is empty: as good as certain.
    const int32_t range = static_cast<int32_t>(10.0f - 10.0f * chance);
    if (range <= 0) {
        return true;
    }
    return tesk::randomInt(random, 0, range) == 1;
}

int32_t PlayRules::moleKindsLeft(const std::array<int32_t, 3>& left) {
    return static_cast<int32_t>(std::count_if(left.begin(), left.end(), [](int32_t count) { return count > 0; }));
}

// Starts at r and walks round to the first kind with moles left: {2, 0, 1} with r = 1 finds kind 1
// empty and returns 2. With one kind left r does not matter.
int32_t PlayRules::moleKind(const std::array<int32_t, 3>& left, int32_t r) {
    const int32_t kinds = moleKindsLeft(left);
    if (kinds == 0) {
        return -1;
    }
    const int32_t start = kinds == 1 ? 0 : std::clamp(r, 0, 2);
    for (int32_t step = 0; step < 3; ++step) {
        const int32_t kind = (start + step) % 3;
        if (left[static_cast<size_t>(kind)] > 0) {
            return kind;
        }
    }
    return -1;
}

// Limits are inclusive and gold is tested first, so a time that meets both earns gold.
int32_t PlayRules::medalFor(uint32_t time, int32_t goldTime, int32_t silverTime) {
    if (time <= static_cast<uint32_t>(goldTime) + kMedalGrace) {
        return kMedalGold;
    }
    if (time <= static_cast<uint32_t>(silverTime) + kMedalGrace) {
        return kMedalSilver;
    }
    return kMedalNone;
}

// The fraction is cut off, not rounded: 1.5 times (5 + 2) is 10.5 and gives 10.
int32_t PlayRules::bonusCapacity(float value, int32_t capacity, int32_t extra) {
    return static_cast<int32_t>(value * static_cast<float>(capacity + extra));
}

bool PlayRules::isGameInputStatus(int32_t status) {
    if (status >= GAME_STATUS_NONE && status <= GAME_STATUS_TO_PAUSE) {
        return true;
    }
    switch (status) {
    case GAME_STATUS_UNPAUSE:
    case GAME_STATUS_TO_HELP_ANIMALS:
    case GAME_STATUS_TO_HELP_ACHIEVE:
    case GAME_STATUS_COLLECTIONS_SCREEN_APPLY:
    case GAME_STATUS_GOALS_SCREEN_CONTINUE:
    case GAME_STATUS_EXIT:
    case GAME_STATUS_RESTART:
    case GAME_STATUS_CONFIRM_GOALS_EXIT:
    case GAME_STATUS_START_GAME_AFTER_CUT_SCENE:
    case GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ:
        return true;
    default:
        return false;
    }
}

int32_t PlayRules::escapeStatus(int32_t status, bool tutorialRunning) {
    switch (status) {
    case GAME_STATUS_TO_OPEN:
    case GAME_STATUS_TO_BEGIN:
    case GAME_STATUS_TO_PLAY:
    case GAME_STATUS_TO_FINISH:
    case GAME_STATUS_TO_EXIT:
    case GAME_STATUS_RESULTS_SCREEN:
    case GAME_STATUS_GOALS_SCREEN:
    case GAME_STATUS_EXIT:
    case GAME_STATUS_RESTART:
        return -1;
    case GAME_STATUS_PAUSE:
        return GAME_STATUS_UNPAUSE;
    case GAME_STATUS_SHOP_SELL:
    case GAME_STATUS_SHOP_BUY:
        return tutorialRunning ? GAME_STATUS_TO_PAUSE : GAME_STATUS_TO_PLAY;
    default:
        return GAME_STATUS_TO_PAUSE;
    }
}

// Modes 2 and 3 run in sequence, 2 to 3 to 1, each lasting until elapsed reaches 100; leaving the
// mole gives 0 at once. No branch enters mode 2 from outside, so the caller sets it, and must
// restart elapsed at each change or mode 3 ends on the next call.
int32_t PlayRules::nextCursorMode(int32_t mode, bool overMole, uint32_t elapsed) {
    switch (mode) {
    case 0:
        return overMole ? 1 : 0;
    case 1:
        return overMole ? 1 : 0;
    case 2:
        return !overMole ? 0 : (elapsed >= 100 ? 3 : 2);
    case 3:
        return !overMole ? 0 : (elapsed >= 100 ? 1 : 3);
    default:
        return 0;
    }
}

int32_t PlayRules::targetEventCode(int32_t subKind) {
    // The order matters, as the codes are not one run: sub-kind 8 gives 13 and 9 gives 22.
    static constexpr int32_t kCodes[] = {14, 15, 16, 17, 18, 19, 20, 21, 13, 22, 23, 24, 25};
    return subKind >= 0 && subKind < 13 ? kCodes[subKind] : 0;
}

int32_t PlayRules::moleReward(int32_t kind) {
    static constexpr int32_t kRewards[] = {20, 35, 50};
    return kind >= 0 && kind < 3 ? kRewards[kind] : 0;
}

int32_t PlayRules::productOfBuilding(int32_t code) {
    // Rounds down to the first code of a group of five, so 123 becomes 120 and yields 307. Groups
    // without a case, such as 105 to 109, yield 0.
    switch (code - code % 5) {
    case 100: return 401;
    case 110: return 302;
    case 115: return 314;
    case 120: return 307;
    case 125: return 312;
    case 130: return 310;
    case 135: return 304;
    case 140: return 315;
    case 145: return 311;
    case 150: return 324;
    case 155: return 316;
    case 160: return 321;
    case 165: return 319;
    case 170: return 323;
    case 175: return 317;
    case 180: return 325;
    default: return 0;
    }
}

tesk::Vector3f PlayRules::randomPointInRect(float x1, float y1, float x2, float y2, tesk::Random& random) {
    // Sorting the bounds lets the corners come in any order. x is drawn before y; swapping them
    // would change the points a given seed produces.
    const float x = tesk::randomFloat(random, std::min(x1, x2), std::max(x1, x2));
    const float y = tesk::randomFloat(random, std::min(y1, y2), std::max(y1, y2));
    return {x, y, 0.0f};
}

}  // namespace vek
