#pragma once
// The content manager's builder of textures: 2-D pictures, volume and cube-map DDS files and
// empty textures the caller fills. Textures exist only with the Direct3D 9 renderer; without a
// renderer (or with renderer type 1) nothing is made. The renderer must outlive the loader.
#include <cstdint>
#include <functional>

#include "resource/IContentLoader.h"

namespace tesk {

class Renderer;

class TextureLoader : public IContentLoader {
public:
    // quality: the device configuration's texture quality, -1 when it has none.
    TextureLoader(ContentType type, Renderer* renderer, std::function<int32_t()> quality);

    // Registers a loader for each of the three texture maps.
    static void registerWith(ContentManager& manager, Renderer* renderer, std::function<int32_t()> quality);

    bool refusedTheBytes() const override { return refusedTheBytes_; }
    IContent* load(ResourceData& record, const LoadOptions& options) override;
    IContent* create(const std::string& name, const LoadOptions& options) override;

private:
    bool rendererReady(const char* operation) const;

    ContentType type_;
    Renderer* renderer_;
    std::function<int32_t()> quality_;
    bool refusedTheBytes_ = false;
};

}  // namespace tesk
