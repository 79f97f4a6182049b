#pragma once
// Per-object time steps in seconds on the world clock (clock 0 of Timer).
namespace tesk {

class Stopwatch {
public:
    // step: the nominal step in seconds (1/30 for the game's entities).
    explicit Stopwatch(float step);

    // Seconds of clock 0 since the last call (or construction), times the speed.
    float elapsed();

    float step() const { return step_; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

private:
    float step_;
    float lastTime_;
    float speed_ = 1.0f;
};

}  // namespace tesk
