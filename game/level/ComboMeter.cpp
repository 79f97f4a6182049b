/*
 * Turns gains into points and points into money bonuses, one table row per call. add and stepRush
 * raise points_ and then call payBonus, which weighs them against threshold_, the size of the last
 * bonus paid, and calls the payer. bonusGiven_ carries a bonus from add to the next stepRush,
 * which ends the rush.
 */
#include "level/ComboMeter.h"

#include <algorithm>
#include <utility>

namespace vek {

ComboMeter::ComboMeter(Payer payer) : payer_(std::move(payer)) {}

void ComboMeter::reset() {
    // The payer is moved out first, because assigning a fresh meter overwrites payer_ too.
    Payer payer = std::move(payer_);
    *this = ComboMeter(std::move(payer));
}

int32_t ComboMeter::payBonus() {
    struct Row {
        float below;
        float points;
        int32_t bonus;
    };
    static constexpr Row kRows[] = {{20.0f, 20.0f, 20}, {50.0f, 40.0f, 50}, {100.0f, 60.0f, 100}, {300.0f, 80.0f, 300}};
    int32_t bonus = 0;
    for (const Row& row : kRows) {
        // The first open row wins: a jump from 0 to 70 pays 20 now, and 50 and 100 on the next two
        // calls if the points hold.
        if (threshold_ < row.below && points_ >= row.points) {
            bonus = row.bonus;
            threshold_ = static_cast<float>(row.bonus);
            break;
        }
    }
    // Needs 300 paid before: with a lower threshold_, 100 points would have matched a row above.
    if (bonus == 0 && points_ >= 100.0f) {
        bonus = 500;
        threshold_ = 0.0f;
        points_ = 0.0f;
        pointsAtGain_ = 0.0f;
    }
    if (bonus != 0) {
        payer_(bonus);
    }
    return bonus;
}

bool ComboMeter::add(float gain, uint32_t now, const std::function<void(float points)>& gained) {
    lastChange_ = now;
    points_ += gain;
    if (cap_ != 0) {
        points_ = std::min(points_, static_cast<float>(cap_));
    }
    pointsAtGain_ = points_;
    if (gained) {
        gained(points_);
    }
    const int32_t bonus = payBonus();
    if (bonus != 0) {
        bonusGiven_ = true;
    }
    return bonus != 0 && bonus != 500;
}

void ComboMeter::startRush() {
    rush_ = true;
    decayFrozen_ = true;
}

void ComboMeter::stepRush(float seconds) {
    if (bonusGiven_) {
        rush_ = false;
        bonusGiven_ = false;
        decayFrozen_ = false;
    }
    if (!rush_) {
        return;
    }
    points_ += 3.0f * std::clamp(seconds, 0.0f, 0.05f);
    if (payBonus() != 0) {
        rush_ = false;
        bonusGiven_ = false;
        decayFrozen_ = false;
    }
}

void ComboMeter::decay(uint32_t now) {
    if (points_ <= 0.0f) {
        return;
    }
    if (!decayFrozen_) {
        // A meter filled by the rush has no gain to measure its pace by: the points stand in.
        const float pace = pointsAtGain_ > 0.0f ? pointsAtGain_ : points_;
        // A pace of 50 gives 25000 / 50 = 500 clock units per point, so a fuller meter drains
        // faster.
        const uint32_t interval = static_cast<uint32_t>(25000.0f / pace);
        if (now - lastChange_ >= interval) {
            points_ -= 1.0f;
            lastChange_ = now;
        }
    }
    if (points_ == 0.0f) {
        pointsAtGain_ = 0.0f;
        threshold_ = 0.0f;
    }
}

}  // namespace vek
