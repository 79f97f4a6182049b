#pragma once
// The small fixed rules of playing a level that the play scene applies every frame: the chance
// rule of bears and moles, the kind of a new mole, the medal of a finish time, the storage
// bonus of a level, which statuses let the pointer act, what Esc does, the hammer cursor's
// steps, the trigger codes of shooting targets and the products lessons point at. Pure
// functions of their arguments.
#include <array>
#include <cstdint>

#include "core/Vector3f.h"

namespace tesk {
class Random;
}

namespace vek {

class PlayRules {
public:
    // Medal codes.
    static constexpr int32_t kMedalNone = 0;
    static constexpr int32_t kMedalSilver = 1;
    static constexpr int32_t kMedalGold = 2;
    // Grace after each medal time, milliseconds.
    static constexpr uint32_t kMedalGrace = 1000;

    // Chance x: never at 0 (or below), certain at 1 or when the draw's range is empty,
    // otherwise randomInt(0, int(10 - 10x)) == 1.
    static bool chanceFires(float chance, tesk::Random& random);
    // The kind (0..2) of a new mole from the moles left by kind and a draw r in 0..n-1 (n the
    // kinds with moles left): the first kind with moles left from kind r upward, wrapping.
    // -1 when none is left.
    static int32_t moleKind(const std::array<int32_t, 3>& left, int32_t r);
    // The number of kinds with moles left.
    static int32_t moleKindsLeft(const std::array<int32_t, 3>& left);
    // The medal of a level finished after time ms (unsigned comparisons).
    static int32_t medalFor(uint32_t time, int32_t goldTime, int32_t silverTime);
    // The storage's next extra capacity under the bonus value v: v of the whole storage, its own
    // capacity and the extra it has now, so that step by step it settles near v / (1 - v) of the
    // capacity (0.5 of 100: 50, 75, 87 ... 99).
    static int32_t bonusCapacity(float value, int32_t capacity, int32_t extra);
    // Statuses in which the pointer acts on the field.
    static bool isGameInputStatus(int32_t status);
    // The status Esc leads to from status, or -1 when Esc does nothing there.
    static int32_t escapeStatus(int32_t status, bool tutorialRunning);
    // The hammer cursor's next mode (0 default, 1 hammer, 2 striking, 3 after the strike) with
    // the pointer over a live mole or not, elapsed world ms since the last change.
    static int32_t nextCursorMode(int32_t mode, bool overMole, uint32_t elapsed);
    // Trigger code (event 5) of a shooting target's sub-kind 0..12; 0 outside.
    static int32_t targetEventCode(int32_t subKind);
    // The money and the fly message of a mole of kind 0..2 driven off; 0 outside.
    static int32_t moleReward(int32_t kind);
    // The product of a building block (its code rounded down to five), shown on its boards; 0 for
    // none.
    static int32_t productOfBuilding(int32_t code);
    // Whether a lesson's arrow target id names a product on the field (the eggs, the beaten eggs,
    // the brown egg, the sugar the plane brings).
    static bool isLessonProduct(int32_t target) {
        return target == 301 || target == 302 || target == 308 || target == 326;
    }
    // A point of the rectangle (x1, y1, x2, y2) in either corner order.
    static tesk::Vector3f randomPointInRect(float x1, float y1, float x2, float y2, tesk::Random& random);
};

}  // namespace vek
