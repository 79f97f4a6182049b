#pragma once
// The sound handed out when no real sound can be made (no device, undecodable bytes): it
// ignores every operation, has no length, no volume and never plays.
#include "sound/Sound.h"

namespace tesk {

class EmptySound : public Sound {};

}  // namespace tesk
