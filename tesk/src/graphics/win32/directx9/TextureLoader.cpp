/*
 * Builds textures for the content manager, one loader object for each kind of texture. Loading and
 * creating both first ask whether the renderer can hold textures. A load then makes a texture
 * object, lets the method for the loader's type read the record, and hands the object over only on
 * success. The refusal flag describes the latest load alone.
 */
#include "graphics/win32/directx9/TextureLoader.h"

#include <memory>
#include <string>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "resource/ContentManager.h"

namespace tesk {

TextureLoader::TextureLoader(ContentType type, Renderer* renderer, std::function<int32_t()> quality)
    : type_(type), renderer_(renderer), quality_(std::move(quality)) {}

// Each loader gets its own copy of the quality function, so whatever the function refers to must
// live as long as the loaders.
void TextureLoader::registerWith(ContentManager& manager, Renderer* renderer,
                                 std::function<int32_t()> quality) {
    for (ContentType type : {ContentType::Texture2D, ContentType::Texture, ContentType::TextureCubemap}) {
        manager.registerLoader(type, std::make_shared<TextureLoader>(type, renderer, quality));
    }
}

// A missing renderer or one of type none is refused silently; any other type than Direct3D 9 is
// logged. The operation only picks the message, and every text but "create" counts as a load.
bool TextureLoader::rendererReady(const char* operation) const {
    if (renderer_ == nullptr || renderer_->getType() == Renderer::kTypeNone) {
        return false;
    }
    if (renderer_->getType() != Renderer::kTypeDirect3D9) {
        if (std::string(operation) == "create") {
            Log::error("ContentManager::CreateTexture() Unknown renderer type. Can not create texture\n");
        } else if (type_ == ContentType::Texture2D) {
            Log::error("ContentManager::LoadTexture2D() Unknown renderer type. Can not load texture\n");
        } else if (type_ == ContentType::Texture) {
            Log::error("ContentManager::LoadTexture3D() Unknown renderer type. Can not load texture\n");
        } else {
            Log::error("ContentManager::LoadTextureCubemap() Unknown renderer type. Can not load texture\n");
        }
        return false;
    }
    return true;
}

IContent* TextureLoader::load(ResourceData& record, const LoadOptions& options) {
    refusedTheBytes_ = false;
    if (!rendererReady("load")) {
        return nullptr;
    }
    // A cube map is made non-reducible whatever the options say.
    const bool reducible = type_ != ContentType::TextureCubemap && options.reducible;
    auto texture = std::make_unique<DirectX9Texture>(*renderer_, reducible);
    bool loaded = false;
    switch (type_) {
        case ContentType::Texture2D:
            // Set before loading, and for 2-D pictures only. Without a quality function the value
            // is -1.
            texture->setTextureQuality(quality_ ? quality_() : -1);
            loaded = texture->LoadTexture2D(record);
            break;
        case ContentType::Texture:
            loaded = texture->LoadTexture3D(record);
            break;
        default:
            loaded = texture->LoadCubeMap(record);
            break;
    }
    if (!loaded) {
        // Must be read before returning, because the unique_ptr then deletes the failed texture.
        // The flag stays false when a volume or cube map fails.
        refusedTheBytes_ = type_ == ContentType::Texture2D && texture->imageRefused();
        return nullptr;
    }
    // The caller takes over the texture from here.
    return texture.release();
}

// The name, the options and the loader's own type play no part: all three loaders create the same
// empty texture.
IContent* TextureLoader::create(const std::string& /*name*/, const LoadOptions& /*options*/) {
    if (!rendererReady("create")) {
        return nullptr;
    }
    return renderer_->createTexture(true);
}

}  // namespace tesk
