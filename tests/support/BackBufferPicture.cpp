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

void saveBackBufferPpm(DirectX9SceneManager& renderer, int width, int height, const std::string& file) {
    gfx::Device* device = renderer.getDevice();
    gfx::Surface* target = nullptr;
    gfx::Surface* copy = nullptr;
    ASSERT_FALSE(gfx::failed(device->getRenderTarget(0, &target)));
    ASSERT_FALSE(gfx::failed(
        device->createOffscreenPlainSurface(width, height, gfx::Format::X8R8G8B8, gfx::Pool::SystemMem, &copy)));
    ASSERT_FALSE(gfx::failed(device->getRenderTargetData(target, copy)));
    gfx::LockedRect locked;
    ASSERT_FALSE(gfx::failed(copy->lockRect(&locked, nullptr, gfx::Lock::ReadOnly)));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (int x = 0; x < width; ++x) {
            const uint8_t rgb[3] = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    std::fclose(out);
    copy->unlockRect();
    copy->release();
    target->release();
}

}  // namespace tesk::test
