#pragma once
// Names and descriptions of the result codes the device layer returns, for log lines.
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class ErrorText {
public:
    // "UNKNOWN" / "Unknown error." for a code the layer never returns.
    static const char* name(Result result);
    static const char* description(Result result);
};

}  // namespace tesk::gfx
