#pragma once
// One start-up logo: a picture, how long it stays fully visible and how long it fades in.
#include <string>

namespace vek {

struct LogoEntry {
    std::string texture;
    float hold = 0.0f;     // seconds, counted down once faded in
    float fade = 0.0f;     // seconds of fade-in; <= 0 shows the logo at once
    float elapsed = 0.0f;  // fade-in time so far
    bool refused = false;  // its picture can't be shown: passed over, and not asked for again
};

}  // namespace vek
