#pragma once
// Draws an atlas's shapes into RGBA pixels: rounded panels and buttons with a soft top light,
// a darker rim and anti-aliased corners, optionally with a tick, a white cross or a round knob,
// or flat (no light, for swatches that tile). Encodes PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "SkinSource.h"

namespace skin {

class AtlasPainter {
public:
    // RGBA bytes, width x height, transparent where nothing is painted.
    static std::vector<uint8_t> paint(const AtlasSpec& atlas);
    // PNG file bytes; empty on failure.
    static std::string encodePng(const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace skin
