#include "support/BackBufferPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"

namespace tesk::test {

Rgb backBufferPixel(DirectX9SceneManager& renderer, int x, int y) {
    uint8_t out[4] = {};
    EXPECT_TRUE(renderer.readBackBufferPixels(x, y, 1, 1, out)) << x << "," << y;
    return {out[0], out[1], out[2]};
}

std::vector<uint8_t> backBufferRgb(DirectX9SceneManager& renderer, int width, int height) {
    std::vector<uint8_t> rgb;
    gfx::Device* device = renderer.getDevice();
    gfx::Surface* target = nullptr;
    gfx::Surface* copy = nullptr;
    EXPECT_FALSE(gfx::failed(device->getRenderTarget(0, &target)));
    EXPECT_FALSE(gfx::failed(
        device->createOffscreenPlainSurface(width, height, gfx::Format::X8R8G8B8, gfx::Pool::SystemMem, &copy)));
    gfx::LockedRect locked;
    if (target != nullptr && copy != nullptr && !gfx::failed(device->getRenderTargetData(target, copy)) &&
        !gfx::failed(copy->lockRect(&locked, nullptr, gfx::Lock::ReadOnly))) {
        rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int x = 0; x < width; ++x) {
                rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
            }
        }
        copy->unlockRect();
    }
    EXPECT_FALSE(rgb.empty()) << "the frame could not be read back";
    if (copy != nullptr) {
        copy->release();
    }
    if (target != nullptr) {
        target->release();
    }
    return rgb;
}

void saveBackBufferPpm(DirectX9SceneManager& renderer, int width, int height, const std::string& file) {
    const std::vector<uint8_t> rgb = backBufferRgb(renderer, width, height);
    ASSERT_FALSE(rgb.empty());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), out);
    std::fclose(out);
}

}  // namespace tesk::test
