/*
 * Loads pixels into device textures and binds them to a stage. Image records, raw pixels and DDS
 * volumes or cube maps each fill a new device texture, which replaces the held one only once its
 * levels are written. GenTexture instead drops the old texture first and creates an empty one. The
 * type set by the last load or GenTexture call picks which of the three device pointers bind and
 * getHandle use. Render targets also join a locked, process-wide list, through which
 * releaseRenderTargets and restoreRenderTargets carry them across a device reset, in that order.
 */
#include "graphics/win32/directx9/DirectX9Texture.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DDSTextureData.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ErrorText.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VolumeTexture.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// Every texture that became a render target, for the renderer's device reset.
std::mutex& liveLock() {
    // A function-local static is constructed on first use, so the lock and the list are ready even
    // for a caller that runs during static initialisation.
    static std::mutex lock;
    return lock;
}
std::vector<DirectX9Texture*>& liveTextures() {
    static std::vector<DirectX9Texture*> list;
    return list;
}

// Accepted by the raw-pixel loader only: one byte per pixel, taken as alpha.
constexpr int32_t kPixelAlpha8 = 10;

// Cuts at the last dot, but only when that dot lies in the last path component: "a/rock.dds" gives
// "a/rock", while "set.v2/rock" comes back unchanged because its dot stands before the slash. Both
// slash styles count as separators.
std::string withoutExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

}  // namespace

DirectX9Texture::DirectX9Texture(Renderer& renderer, bool reducible)
    : Texture(reducible), renderer_(renderer) {
    filter_ = kFilterLinear;
}

DirectX9Texture::~DirectX9Texture() {
    releaseDeviceTexture(cube_);
    releaseDeviceTexture(volume_);
    releaseDeviceTexture(texture_);
    // The list holds plain pointers, so a texture has to leave it before its memory goes;
    // otherwise the next device reset would call into a destroyed object. Textures that were never
    // listed skip the lock.
    if (live_) {
        std::lock_guard<std::mutex> guard(liveLock());
        auto& list = liveTextures();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Gives the number by which both sides of an image are divided at load. Both sides must exceed 128
// for any reduction: 512x512 at quality 2 gives 2 and loads as 256x256, while 512x128 gives 1 and
// keeps its size. A quality of zero or less also gives 1, so the result can be used as a divisor
// without a check.
int32_t DirectX9Texture::reductionDivisor(int32_t width, int32_t height, bool reducible, bool exempt,
                                          int32_t quality) {
    if (!reducible || width <= 128 || height <= 128 || exempt || quality <= 0) {
        return 1;
    }
    return quality;
}

// Counts the levels below the top one, so callers add 1 for the device's level count. Halving
// stops once either side is 32 or less: 256x256 passes 128 and 64, ends at 32 and gives 3; 256x64
// gives 1. An odd width gives 0.
int32_t DirectX9Texture::mipLevelsFor(int32_t width, int32_t height, bool reducible) {
    if (!reducible || width % 2 != 0) {
        return 0;
    }
    int32_t levels = 0;
    while (width > 32 && height > 32) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

// Takes the pointer by reference so that the member itself becomes null, which makes a second call
// harmless. A count above zero after release means another holder remains; that is logged, and
// this object still gives up its own reference.
template <typename T>
void DirectX9Texture::releaseDeviceTexture(T*& texture) {
    if (texture == nullptr) {
        return;
    }
    if (texture->release() > 0) {
        Log::error("DirectX9Texture %s ref > 0\n", getName());
    }
    texture = nullptr;
}

// The flag keeps a texture from being listed twice when GenTexture runs again, as it does on each
// device reset. It is tested before the lock is taken.
void DirectX9Texture::addToLiveList() {
    if (live_) {
        return;
    }
    std::lock_guard<std::mutex> guard(liveLock());
    liveTextures().push_back(this);
    live_ = true;
}

// Creates a 32-bit colour texture, or returns null with the reason in result when the caller
// passes one. A missing device or a size of zero or less is reported as InvalidCall without
// reaching the device.
gfx::Texture* DirectX9Texture::createLevels(int32_t width, int32_t height, int32_t levels, bool autoMips,
                                            gfx::Result* result) {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr || width <= 0 || height <= 0) {
        if (result != nullptr) {
            *result = gfx::Err::InvalidCall;
        }
        return nullptr;
    }
    // Direct3D 9Ex has no managed pool, so textures go to the default pool there, and a
    // default-pool texture can only be locked if it was created as dynamic.
    const bool ex = renderer_.isDirect3D9Ex();
    uint32_t usage = autoMips ? gfx::Usage::AutoGenMipMap : 0;
    if (ex) {
        usage |= gfx::Usage::Dynamic;
    }
    gfx::Texture* texture = nullptr;
    // A level count of 0 asks Direct3D for the full chain. With automatic mipmaps only the top
    // level is open to the application, which is why callers using them fill level 0 alone.
    const gfx::Result created =
        device->createTexture(uint32_t(width), uint32_t(height), autoMips ? 0 : uint32_t(levels), usage,
                              gfx::Format::A8R8G8B8, ex ? gfx::Pool::Default : gfx::Pool::Managed, &texture);
    if (result != nullptr) {
        *result = created;
    }
    return gfx::failed(created) ? nullptr : texture;
}

// Creates an empty texture of the given size. Bad arguments return before anything is released, so
// the old texture survives them; after that point the old one is gone even if creation fails.
bool DirectX9Texture::GenTexture(int32_t width, int32_t height, int32_t kind) {
    if (kind == 1) {
        return false;
    }
    if (kind != kGenPlain && kind != kGenRenderTarget) {
        Log::error("DirectX9Texture::GenTexture() Unknown texture format\n");
        return false;
    }
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr || width <= 0 || height <= 0) {
        Log::error("DirectX9Texture::GenTexture() Create texture failed\n");
        return false;
    }
    releaseDeviceTexture(texture_);
    if (kind == kGenPlain) {
        type_ = kType2D;
        texture_ = createLevels(width, height, 0, false);
    } else {
        renderTarget_ = true;
        type_ = kTypeRenderTarget;
        gfx::Texture* target = nullptr;
        if (!gfx::failed(device->createTexture(uint32_t(width), uint32_t(height), 1, gfx::Usage::RenderTarget,
                                               gfx::Format::A32B32G32R32F, gfx::Pool::Default, &target))) {
            texture_ = target;
        }
        // Direct3D 9 keeps render targets in the default pool, which must be emptied before a
        // device reset, hence the list. The texture is listed even when creation failed, so a
        // later reset tries again with the size stored below.
        addToLiveList();
    }
    width_ = width;
    height_ = height;
    if (texture_ == nullptr) {
        Log::error("DirectX9Texture::GenTexture() Create texture failed\n");
        return false;
    }
    return true;
}

// Decodes the record's image, shrinks it by the quality divisor and fills each mip level itself,
// or leaves the smaller levels to the device when automatic mipmaps are used. Name and type change
// early and stay changed on failure; the held device texture and its size are replaced only at the
// end.
bool DirectX9Texture::LoadTexture2D(ResourceData& record) {
    // A missing file was reported by its lookup.
    if (!record.isOpen()) {
        return false;
    }
    setName(withoutExtension(record.getName()));
    type_ = kType2D;
    // Names containing "npcs" keep their full size at every quality setting.
    const bool exempt = getName().find("npcs") != std::string::npos;
    std::unique_ptr<ImageData> image = loadImage(record);
    if (image == nullptr || !image->loaded) {
        // Marks an image that could not be decoded or, further down, has an unsupported pixel
        // format. A record that is not open and a failed device creation return false without
        // setting it.
        imageRefused_ = true;
        return false;
    }
    const int32_t imageWidth = int32_t(image->width);
    const int32_t imageHeight = int32_t(image->height);
    const int32_t divisor = reductionDivisor(imageWidth, imageHeight, reducible_, exempt, textureQuality_);
    int32_t width = imageWidth / divisor;
    int32_t height = imageHeight / divisor;
    if (image->pixelFormat != PixelFormat::RGB && image->pixelFormat != PixelFormat::RGBA) {
        Log::warning("DirectX9Texture::LoadTexture2D() Image format '%d' of '%s' not supported\n",
                     uint32_t(image->pixelFormat), record.getName());
        imageRefused_ = true;
        return false;
    }
    int32_t mips = mipLevelsFor(width, height, reducible_);

    // A 9Ex device skips the hand-built mip chain and goes straight to the loop, which also serves
    // as the fallback when the managed chain cannot be created.
    gfx::Texture* texture =
        renderer_.isDirect3D9Ex() ? nullptr : createLevels(width, height, mips + 1, false);
    // Each pass asks for automatic mipmaps, so mips drops to 0 and the copy below writes one level
    // only.
    while (texture == nullptr) {
        mips = 0;
        gfx::Result reason = gfx::Err::Ok;
        texture = createLevels(width, height, 1, true, &reason);
        if (texture != nullptr) {
            break;
        }
        // Tested before halving, against the original width. An undivided 1024-wide image is tried
        // at 1024, 512 and 256; at 256 the ratio is 4, so a failure there ends the load. An image
        // already divided by 4 gets a single try in this loop.
        if (imageWidth / std::max(width, 1) > 2 || width < 2 || height < 2) {
            Log::error("%s - %s", gfx::ErrorText::name(reason), gfx::ErrorText::description(reason));
            Log::error("_width:%i   _height:%i   mipmapLevel:%i  originalWidth:%i originalHeight:%i name:%s",
                       width, height, mips, imageWidth, imageHeight, getName());
            return false;
        }
        width /= 2;
        height /= 2;
        Log::error("Reloaded %s - %s", gfx::ErrorText::name(reason), gfx::ErrorText::description(reason));
        Log::error(
            "Reloaded _width:%i   _height:%i   mipmapLevel:%i  originalWidth:%i originalHeight:%i name:%s",
            width, height, mips, imageWidth, imageHeight, getName());
    }

    const bool alpha = image->pixelFormat == PixelFormat::RGBA;
    const uint32_t bytes = alpha ? 4 : 3;
    // Every level is sampled straight from the full image by taking one source pixel per step,
    // without averaging. For a 512-wide image loaded at 256, level 1 is 128 wide and steps 4
    // pixels. The step rounds down, so the last column and row read stay inside the image.
    for (int32_t level = 0; level <= mips; ++level) {
        gfx::LockedRect locked;
        if (gfx::failed(texture->lockRect(uint32_t(level), &locked, nullptr, 0))) {
            Log::error("DirectX9Texture::LoadTexture2D() LockRect failed for '%s'", getName());
            texture->release();
            return false;
        }
        const uint32_t levelWidth = std::max(1u, uint32_t(width) >> level);
        const uint32_t levelHeight = std::max(1u, uint32_t(height) >> level);
        const uint32_t stepX = image->width / levelWidth;
        const uint32_t stepY = image->height / levelHeight;
        for (uint32_t row = 0; row < levelHeight; ++row) {
            // Rows are placed by the locked pitch, which may be larger than the width times 4.
            auto* out = static_cast<uint8_t*>(locked.bits) + size_t(row) * uint32_t(locked.pitch);
            const uint8_t* source = image->pixels.data() + size_t(row) * stepY * image->width * bytes;
            for (uint32_t column = 0; column < levelWidth; ++column) {
                const uint8_t* p = source + size_t(column) * stepX * bytes;
                // An A8R8G8B8 texel lies in memory as blue, green, red, alpha, so the image's
                // first and third bytes change places. Images without alpha become opaque.
                out[column * 4 + 0] = p[2];
                out[column * 4 + 1] = p[1];
                out[column * 4 + 2] = p[0];
                out[column * 4 + 3] = alpha ? p[3] : 0xFF;
            }
        }
        texture->unlockRect(uint32_t(level));
    }
    releaseDeviceTexture(texture_);
    texture_ = texture;
    width_ = width;
    height_ = height;
    mipCount_ = mips;
    return true;
}

// Fills one level from caller-owned pixels with tightly packed rows and lets the device make the
// smaller levels. Null pixels or a size of zero or less end in the same error as a failed
// creation. Colour bytes are copied in the order given, without the swap that the record overload
// does.
bool DirectX9Texture::LoadTexture2D(int32_t width, int32_t height, int32_t pixelFormat,
                                    const uint8_t* pixels) {
    type_ = kType2D;
    if (pixelFormat != int32_t(PixelFormat::RGB) && pixelFormat != int32_t(PixelFormat::RGBA) &&
        pixelFormat != kPixelAlpha8) {
        Log::warning("DirectX9Texture::LoadTexture2D() Image format '%d' not supported\n", pixelFormat);
        return false;
    }
    gfx::Texture* texture =
        width > 0 && height > 0 && pixels != nullptr ? createLevels(width, height, 1, true) : nullptr;
    if (texture == nullptr) {
        Log::error("DirectX9Texture::LoadTexture2D() Create texture failed\n");
        return false;
    }
    gfx::LockedRect locked;
    if (gfx::failed(texture->lockRect(0, &locked, nullptr, 0))) {
        Log::error("DirectX9Texture::LoadTexture2D() LockRect failed for '%s'", getName());
        texture->release();
        return false;
    }
    const uint32_t bytes = pixelFormat == kPixelAlpha8 ? 1 : pixelFormat == int32_t(PixelFormat::RGB) ? 3 : 4;
    for (int32_t row = 0; row < height; ++row) {
        auto* out = static_cast<uint8_t*>(locked.bits) + size_t(row) * uint32_t(locked.pitch);
        const uint8_t* in = pixels + size_t(row) * width * bytes;
        if (bytes == 4) {
            std::memcpy(out, in, size_t(width) * 4);
            continue;
        }
        for (int32_t column = 0; column < width; ++column) {
            uint8_t* texel = out + column * 4;
            if (bytes == 1) {
                // Alpha-only input gets white colour, so multiplying the texel by another colour
                // leaves that colour unchanged and only the alpha varies.
                texel[0] = texel[1] = texel[2] = 0xFF;
                texel[3] = in[column];
            } else {
                texel[0] = in[column * 3];
                texel[1] = in[column * 3 + 1];
                texel[2] = in[column * 3 + 2];
                texel[3] = 0xFF;
            }
        }
    }
    texture->unlockRect(0);
    releaseDeviceTexture(texture_);
    texture_ = texture;
    width_ = width;
    height_ = height;
    mipCount_ = 0;
    return true;
}

// Returns 0 for a format with no device counterpart; both DDS loaders test for that before
// creating anything.
uint32_t DirectX9Texture::deviceFormatOf(int32_t ddsFormat) {
    switch (ddsFormat) {
        case DDSTextureData::kDXT1: return gfx::Format::DXT1;
        case DDSTextureData::kDXT3: return gfx::Format::DXT3;
        case DDSTextureData::kDXT5: return gfx::Format::DXT5;
        case DDSTextureData::kFourCC116: return gfx::Format::A32B32G32R32F;
        case DDSTextureData::kA8L8: return gfx::Format::A8L8;
        case DDSTextureData::kL8: return gfx::Format::L8;
        case DDSTextureData::kA2B10G10R10: return gfx::Format::A2B10G10R10;
        case DDSTextureData::kR5G6B5: return gfx::Format::R5G6B5;
        // The reader leaves 32-bit texels in the order red, green, blue, alpha.
        case DDSTextureData::kBGRA8: return gfx::Format::A8B8G8R8;
        default: return 0;
    }
}

bool DirectX9Texture::LoadTexture3D(ResourceData& record) {
    type_ = kType3D;
    if (record.getKind() != ResourceKind::Dds) {
        return false;
    }
    DDSTextureData dds;
    if (!dds.read(record)) {
        return false;
    }
    gfx::Device* device = renderer_.getDevice();
    const uint32_t format = deviceFormatOf(dds.format);
    const bool ex = renderer_.isDirect3D9Ex();
    gfx::VolumeTexture* volume = nullptr;
    // The order of the tests matters: creation comes last, so it runs only with a device, a known
    // format and a file that is not a cube map.
    if (device == nullptr || format == 0 || dds.isCubeMap() ||
        gfx::failed(device->createVolumeTexture(dds.width, dds.height, dds.depth, dds.mipCount,
                                                ex ? gfx::Usage::Dynamic : 0, format,
                                                ex ? gfx::Pool::Default : gfx::Pool::Managed, &volume))) {
        Log::warning("DirectX9Texture::LoadCubeMap() Failed to load texture from memory\n");
        return false;
    }
    for (uint32_t level = 0; level < dds.mipCount; ++level) {
        gfx::LockedBox locked;
        if (gfx::failed(volume->lockBox(level, &locked, 0))) {
            Log::error("DirectX9Texture::LoadTexture3D() LockBox failed for '%s'\n", record.getName());
            volume->release();
            return false;
        }
        // The device level's own size sets how much is copied, as one block and without using the
        // row or slice pitch, so the file's level must be packed the same way.
        const uint64_t size = volume->levelData(level).size();
        std::memcpy(locked.bits, dds.data.data() + dds.levelOffset(level), size_t(size));
        volume->unlockBox(level);
    }
    releaseDeviceTexture(volume_);
    volume_ = volume;
    width_ = int32_t(dds.width);
    height_ = int32_t(dds.height);
    // Counts the levels below the top one, as the 2D loader does: a file with a single level
    // stores 0.
    mipCount_ = int32_t(dds.mipCount) - 1;
    return true;
}

bool DirectX9Texture::LoadCubeMap(ResourceData& record) {
    type_ = kTypeCubeMap;
    if (record.getKind() != ResourceKind::Dds) {
        return false;
    }
    DDSTextureData dds;
    if (!dds.read(record)) {
        return false;
    }
    gfx::Device* device = renderer_.getDevice();
    const uint32_t format = deviceFormatOf(dds.format);
    const bool ex = renderer_.isDirect3D9Ex();
    gfx::CubeTexture* cube = nullptr;
    // Cube faces are square: a file with other sides would not fit the faces.
    if (device == nullptr || format == 0 || !dds.isCubeMap() || dds.width != dds.height ||
        gfx::failed(device->createCubeTexture(dds.width, dds.mipCount, ex ? gfx::Usage::Dynamic : 0, format,
                                              ex ? gfx::Pool::Default : gfx::Pool::Managed, &cube))) {
        Log::warning("DirectX9Texture::LoadCubeMap() Failed to load texture from memory\n");
        return false;
    }
    for (uint32_t level = 0; level < dds.mipCount; ++level) {
        // Within a level the six faces follow one another and have equal size, so one size serves
        // as both copy length and stride: with 4096-byte faces, face 2 starts 8192 bytes after the
        // level's offset.
        const size_t faceSize = cube->faceData(0, level).size();
        for (uint32_t face = 0; face < gfx::CubeTexture::kFaces; ++face) {
            gfx::LockedRect locked;
            if (gfx::failed(cube->lockRect(face, level, &locked, 0))) {
                Log::error("DirectX9Texture::LoadCubeMap() LockRect failed for '%s'\n", record.getName());
                cube->release();
                return false;
            }
            std::memcpy(locked.bits, dds.data.data() + dds.levelOffset(level) + faceSize * face, faceSize);
            cube->unlockRect(face, level);
        }
    }
    releaseDeviceTexture(cube_);
    cube_ = cube;
    width_ = int32_t(dds.width);
    height_ = int32_t(dds.height);
    mipCount_ = int32_t(dds.mipCount) - 1;
    return true;
}

// Drops the device texture but keeps type, size and list entry, which onResetDevice needs to build
// it again.
void DirectX9Texture::onLostDevice() {
    releaseDeviceTexture(texture_);
}

// Recreates the target at its stored size; the pixels drawn before are not carried over. The
// release does nothing when releaseRenderTargets has already run.
void DirectX9Texture::onResetDevice() {
    onLostDevice();
    GenTexture(width_, height_, kGenRenderTarget);
}

// Has to run before the device is reset, since Direct3D 9 refuses a reset while default-pool
// resources remain. The type is checked because a listed texture stays listed after a later load
// turns it into another type.
void DirectX9Texture::releaseRenderTargets() {
    std::lock_guard<std::mutex> guard(liveLock());
    for (DirectX9Texture* texture : liveTextures()) {
        if (texture->getType() == kTypeRenderTarget) {
            texture->onLostDevice();
        }
    }
}

void DirectX9Texture::restoreRenderTargets() {
    std::vector<DirectX9Texture*> targets;
    {
        // The list is copied so that the lock is not held while the textures are created again on
        // the device.
        std::lock_guard<std::mutex> guard(liveLock());
        targets = liveTextures();
    }
    for (DirectX9Texture* texture : targets) {
        if (texture->getType() == kTypeRenderTarget) {
            texture->onResetDevice();
        }
    }
}

// Can return null without a warning when the type is known but nothing has been loaded; the
// warning is for an unknown type only.
gfx::BaseTexture* DirectX9Texture::getHandle() {
    if (type_ == kType2D || type_ == kTypeRenderTarget) {
        return texture_;
    }
    if (type_ == kType3D) {
        return volume_;
    }
    if (type_ == kTypeCubeMap) {
        return cube_;
    }
    Log::warning("DirectX9Texture::getHandle() Unknown texture type. Result is NULL\n");
    return nullptr;
}

// Puts the texture on a stage together with its filter and address settings. Sampler states belong
// to the stage and not to the texture, so they are set again on each bind. With texturing switched
// off, or no device texture held, the stage is cleared and its sampler states stay as they were.
void DirectX9Texture::bind(uint32_t stage) {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr) {
        return;
    }
    if (renderer_.getRenderState(DirectX9SceneManager::kTexturing) != 1) {
        device->setTexture(stage, nullptr);
        return;
    }
    gfx::BaseTexture* texture = nullptr;
    if (type_ == kType2D || type_ == kTypeRenderTarget) {
        texture = texture_;
    } else if (type_ == kType3D) {
        texture = volume_;
    } else if (type_ == kTypeCubeMap) {
        texture = cube_;
    }
    if (texture == nullptr) {
        device->setTexture(stage, nullptr);
        return;
    }
    device->setTexture(stage, texture);
    namespace Samp = gfx::Samp;
    namespace Filter = gfx::Filter;
    switch (filter_) {
        case kFilterNone:
            device->setSamplerState(stage, Samp::MagFilter, Filter::None);
            device->setSamplerState(stage, Samp::MinFilter, Filter::None);
            device->setSamplerState(stage, Samp::MipFilter, Filter::None);
            break;
        case kFilterPoint:
            device->setSamplerState(stage, Samp::MagFilter, Filter::Point);
            device->setSamplerState(stage, Samp::MinFilter, Filter::Point);
            if (reducible_) {
                device->setSamplerState(stage, Samp::MipFilter, Filter::Point);
            }
            break;
        case kFilterLinear:
            device->setSamplerState(stage, Samp::MagFilter, Filter::Linear);
            device->setSamplerState(stage, Samp::MinFilter, Filter::Linear);
            if (reducible_) {
                device->setSamplerState(stage, Samp::MipFilter, Filter::Linear);
            }
            break;
        case kFilterAnisotropic:
            device->setSamplerState(stage, Samp::MagFilter, Filter::Anisotropic);
            device->setSamplerState(stage, Samp::MinFilter, Filter::Anisotropic);
            if (reducible_) {
                // Direct3D 9 has no anisotropic filtering between mip levels, so linear is used
                // there.
                device->setSamplerState(stage, Samp::MipFilter, Filter::Linear);
            }
            device->setSamplerState(stage, Samp::MaxAnisotropy, 16);
            break;
        default:
            break;
    }
    // Runs after the switch so that a non-reducible texture ends with mip filtering off whatever
    // its filter. For reducible ones, 0 makes the largest level available.
    if (reducible_) {
        device->setSamplerState(stage, Samp::MaxMipLevel, 0);
    } else {
        device->setSamplerState(stage, Samp::MipFilter, Filter::None);
    }
    // Any mode other than wrap is treated as clamp, and the same mode goes to all three axes,
    // including W for volumes.
    const uint32_t address = addressMode_ == kAddressWrap ? gfx::Address::Wrap : gfx::Address::Clamp;
    device->setSamplerState(stage, Samp::AddressU, address);
    device->setSamplerState(stage, Samp::AddressV, address);
    device->setSamplerState(stage, Samp::AddressW, address);
}

}  // namespace tesk
