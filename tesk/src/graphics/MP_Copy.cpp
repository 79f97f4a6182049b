/*
 * Counts the users of an emitter start state. With sharing on, the count stays at 1 and release
 * does nothing; otherwise each use needs one release.
 */
#include "graphics/MP_Copy.h"

#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"

namespace tesk {

void MP_Copy::use(MP_Emitter& emitter) {
    if (uses_ != 0) {
        if (!manager_.copySharing()) {
            ++uses_;
        }
        return;
    }
    toStartState(emitter);
    uses_ = 1;
}

void MP_Copy::toStartState(MP_Emitter& emitter) {
    manager_.getKit().toStartState(emitter.getHandle(), 1.0f);
}

void MP_Copy::release() {
    if (manager_.copySharing()) {
        return;
    }
    if (--uses_ <= 0) {
        manager_.removeCopy(this);
    }
}

}  // namespace tesk
