/*
 * Reads rendered frames back so tests can check colours or keep a picture. One pixel goes through
 * the renderer's own read-back; a whole frame is copied from render target 0 into a system-memory
 * surface, locked and turned into red, green, blue triples, which the PPM writer then stores.
 * Failures are reported through gtest.
 */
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

std::vector<Rgb> backBufferPixels(DirectX9SceneManager& renderer, int width, int height) {
    std::vector<Rgb> pixels;
    gfx::Device* device = renderer.getDevice();
    gfx::Surface* target = nullptr;
    gfx::Surface* copy = nullptr;
    EXPECT_FALSE(gfx::failed(device->getRenderTarget(0, &target)));
    if (target == nullptr) {
        return pixels;
    }
    EXPECT_FALSE(gfx::failed(
        device->createOffscreenPlainSurface(width, height, gfx::Format::X8R8G8B8, gfx::Pool::SystemMem, &copy)));
    gfx::LockedRect locked;
    // The chain stops at the first failing step, so unlockRect below runs only after a successful
    // lock.
    if (copy != nullptr && !gfx::failed(device->getRenderTargetData(target, copy)) &&
        !gfx::failed(copy->lockRect(&locked, nullptr, gfx::Lock::ReadOnly))) {
        pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            // Rows lie pitch bytes apart, which can be more than width * 4, so each row start is
            // taken from the pitch.
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int x = 0; x < width; ++x) {
                // X8R8G8B8 lies in memory as blue, green, red, unused: bytes 10, 20, 30, 0 become
                // {30, 20, 10}.
                pixels.push_back({row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
            }
        }
        copy->unlockRect();
    } else {
        ADD_FAILURE() << "the frame could not be read";
    }
    if (copy != nullptr) {
        copy->release();
    }
    target->release();
    return pixels;
}

void saveBackBufferPpm(DirectX9SceneManager& renderer, int width, int height, const std::string& file) {
    const std::vector<Rgb> pixels = backBufferPixels(renderer, width, height);
    // A failed ASSERT returns at once, so an unreadable frame never gets as far as opening the
    // file.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& pixel : pixels) {
        const uint8_t rgb[3] = {static_cast<uint8_t>(pixel[0]), static_cast<uint8_t>(pixel[1]),
                                static_cast<uint8_t>(pixel[2])};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

}  // namespace tesk::test
