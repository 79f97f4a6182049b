#pragma once
// What each item code 1..327 costs and sells for, read from the "prices" table of the prices
// script. Codes outside 0..327 cost 0.
#include <array>
#include <cstdint>

#include "model/TypeCodes.h"

namespace tesk {
class ContentManager;
}

namespace vek {

class PriceList {
public:
    int price(int uid) const { return uid >= 0 && uid < kPricedUidCount ? prices_[uid] : 0; }
    void setPrice(int uid, int price);
    // Runs `script` from `content` and reads its "prices" table; false when it cannot run (one
    // line names the file), and everything costs 0. A missing or non-number price is logged and
    // costs 0; the codes the game buys or sells that are left at 0 (a script cut short) are named
    // in one warning.
    bool read(tesk::ContentManager& content, const char* script);

private:
    std::array<int32_t, kPricedUidCount> prices_{};
};

}  // namespace vek
