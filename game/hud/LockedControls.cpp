/*
 * Tells whether a control's name is locked by looking up its hash in one shared map.
 */
#include "hud/LockedControls.h"

#include "core/MurmurHash3.h"

namespace vek {

LockedControls* LockedControls::getInstance() {
    static LockedControls instance;
    return &instance;
}

bool LockedControls::isLocked(std::string_view name) const {
    return locked_.count(tesk::MurmurHash3_x86_32(name, 0)) != 0;
}

void LockedControls::lockShopClose() { locked_[tesk::MurmurHash3_x86_32(std::string_view(kShopClose), 0)] = 1; }

// Locks do not nest: one unlock undoes any number of locks.
void LockedControls::unlockShopClose() { locked_.erase(tesk::MurmurHash3_x86_32(std::string_view(kShopClose), 0)); }

}  // namespace vek
