#pragma once
// GUI colours are ARGB words; the renderer's material colour reads 0xAABBGGRR.
#include <cstdint>

namespace tesk::GUI {

constexpr uint32_t toMaterialColour(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace tesk::GUI
