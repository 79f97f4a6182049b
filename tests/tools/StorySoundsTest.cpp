// The story's one-shot sounds die away within their length; the fountain keeps on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SoundCatalogue.h"

namespace {

// Synthesises the sound afresh from the recipe whose path matches exactly. An unknown path gives
// an empty vector, which the test rejects before measuring anything.
std::vector<float> samplesOf(const std::string& path) {
    const soundtool::Synth synth(soundtool::SoundCatalogue::kRate);
    for (const soundtool::SoundRecipe& sound : soundtool::SoundCatalogue::all()) {
        if (sound.path == path) {
            return sound.make(synth);
        }
    }
    return {};
}

// Loudest absolute sample from one time up to, but not including, another, both in seconds. The
// end is clamped to the sound's length, so a window wholly past it yields 0, the same as silence.
float peak(const std::vector<float>& samples, double from, double to) {
    const double rate = soundtool::SoundCatalogue::kRate;
    const auto first = static_cast<size_t>(from * rate);
    const auto last = std::min(samples.size(), static_cast<size_t>(to * rate));
    float most = 0.0f;
    for (size_t i = first; i < last; ++i) {
        most = std::max(most, std::fabs(samples[i]));
    }
    return most;
}

TEST(StorySounds, OneShotsDieAwayAndTheFountainKeepsOn) {
    struct Case {
        const char* name;
        double start, end;  // seconds: the sound's first hit and where it must have died away
        bool steady;
    } const cases[] = {
        {"sfx_walk_earth", 0.0, 0.09, false},  {"sfx_stone_walk", 0.0, 0.09, false},
        {"sfx_run_earth", 0.0, 0.09, false},   {"sfx_car_door", 0.0, 0.12, false},
        {"sfx_plate_land", 0.0, 0.4, false},   {"sfx_plate_broken", 0.0, 0.5, false},
        {"sfx_plate_sparks", 0.0, 0.8, false}, {"sfx_fountain", 0.0, 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples = samplesOf(std::string("store/sounds/") + c.name + ".wav");
        ASSERT_FALSE(samples.empty());
        // Only the first and last tenth of the span are measured: for 0.4 seconds, 0 to 0.04 and
        // 0.36 to 0.4.
        const double tenth = (c.end - c.start) / 10.0;
        const float onset = peak(samples, c.start, c.start + tenth);
        const float tail = peak(samples, c.end - tenth, c.end);
        // Both limits below are fractions of the onset, so a silent start has to fail here.
        ASSERT_GT(onset, 0.0f);
        if (c.steady) {
            EXPECT_GT(tail, 0.5f * onset);
        } else {
            // An onset of 0.8 allows a tail below 0.2. A sound that ends before the tail window
            // passes with 0, whereas a steady one would fail.
            EXPECT_LT(tail, 0.25f * onset);
        }
    }
}

}  // namespace
