#pragma once
// The combo meter of one level: points that quick play adds, the money bonuses paid at the
// thresholds 20, 40, 60, 80 and 100, the decay while play slows down and the rush of the combo
// first product, which fills the meter without decay until the next bonus. The play scene owns
// one and feeds it gains already multiplied, world-clock times and frame times; the payer it
// is given pays a bonus (money reason 6) and plays the meter's sound. Main thread only.
#include <cstdint>
#include <functional>

namespace vek {

class ComboMeter {
public:
    using Payer = std::function<void(int32_t bonus)>;

    explicit ComboMeter(Payer payer);

    // Back to an empty meter without rush and cap.
    void reset();
    // Adds the gain at the world-clock time now; with a cap the points stay at or below it.
    // gained, when given, hears the points before a bonus they reach is paid. True when a
    // bonus of 20 to 300 was paid.
    bool add(float gain, uint32_t now, const std::function<void(float points)>& gained = nullptr);
    // The rush of one frame: 3 points a second until the next bonus, which ends it.
    void stepRush(float seconds);
    void startRush();
    // One point less once the decay interval has passed since the last gain or removal.
    void decay(uint32_t now);

    float getPoints() const { return points_; }
    float getThreshold() const { return threshold_; }
    float getPointsAtGain() const { return pointsAtGain_; }
    bool isRushing() const { return rush_; }
    bool isDecayFrozen() const { return decayFrozen_; }
    void setCap(uint32_t cap) { cap_ = cap; }
    // The tutorial holds the meter still, or sets its points and pace (as if just gained).
    void setDecayFrozen(bool frozen) { decayFrozen_ = frozen; }
    void setPoints(float points) {
        points_ = points;
        pointsAtGain_ = points;
    }
    uint32_t getCap() const { return cap_; }

private:
    // Pays at most one bonus of the table; returns it, 0 for none.
    int32_t payBonus();

    Payer payer_;
    float points_ = 0.0f;
    float threshold_ = 0.0f;
    float pointsAtGain_ = 0.0f;
    uint32_t lastChange_ = 0;
    bool bonusGiven_ = false;
    bool decayFrozen_ = false;
    bool rush_ = false;
    uint32_t cap_ = 0;
};

}  // namespace vek
