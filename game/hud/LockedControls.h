#pragma once
// The process-wide set of control names that must not react (the tutorial locks the shop's
// close button while it teaches the shop). Names are kept as their MurmurHash3 values.
// Created on first use and kept until exit; main thread only.
#include <cstdint>
#include <map>
#include <string_view>

namespace vek {

class LockedControls {
public:
    static constexpr const char* kShopClose = "shop_window-close";

    static LockedControls* getInstance();

    bool isLocked(std::string_view name) const;
    void lockShopClose();
    void unlockShopClose();

private:
    LockedControls() = default;

    std::map<uint32_t, int> locked_;
};

}  // namespace vek
