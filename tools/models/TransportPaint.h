#pragma once
// The truck's and the plane's paint at each transport level (1 to 4): one table for their 3-D
// models and for every picture of them, so that the shop and the boards show the vehicle that
// stands on the farm at that level.
#include <algorithm>

#include "Palette.h"

namespace quorlund::models {

inline int truckPaint(int level) {
    constexpr int kPaint[] = {Palette::kRed, Palette::kBlue, Palette::kGreen, Palette::kGold};
    return kPaint[std::clamp(level, 1, 4) - 1];
}

inline int planePaint(int level) {
    constexpr int kPaint[] = {Palette::kYellow, Palette::kRed, Palette::kWhite, Palette::kNavy};
    return kPaint[std::clamp(level, 1, 4) - 1];
}

}  // namespace quorlund::models
