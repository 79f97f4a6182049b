#pragma once
// One 2-D quad queued on the renderer's draw queue: unlit, blended, without depth, in window
// pixels under whatever orthographic projection the caller set. Used for the logos and the
// dialogue window's bars and fade.
#include <cstdint>

#include "core/Rect.h"

namespace tesk {
class Renderer;
class Texture;
}  // namespace tesk

namespace vek {

// texture: null for a flat colour (argb: 0xAARRGGBB).
void queueScreenQuad(tesk::Renderer& renderer, const tesk::Rect& rect, uint32_t argb, tesk::Texture* texture);

}  // namespace vek
