#pragma once
// What model loading reaches beyond the record: the content manager for materials and textures
// and the renderer for buffers. Either may be null (tools and tests load geometry only).
// Neither is owned.
namespace tesk {

class ContentManager;
class Renderer;

struct ModelServices {
    ContentManager* content = nullptr;
    Renderer* renderer = nullptr;
};

}  // namespace tesk
