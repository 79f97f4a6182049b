/*
 * Copies render target 0 into a system-memory surface, locks that copy and repacks it pixel by
 * pixel into a vector sized for the caller's width and height.
 */
#pragma once
// Reads the whole back buffer of a renderer on the GL device as RGBA rows, top row first, in
// one copy (the renderer's own read-back gives one pixel a call).
#include <cstdint>
#include <vector>

#include "graphics/Renderer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"

namespace vek::test {

inline std::vector<uint8_t> readBackBuffer(tesk::Renderer& renderer, int width, int height) {
    // Starts as zeros, alpha included: that is what comes back when a device call fails, and what
    // stays in the part a smaller target doesn't reach.
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
    tesk::gfx::Device* device = renderer.getDevice();
    tesk::gfx::Surface* target = nullptr;
    if (device == nullptr || tesk::gfx::failed(device->getRenderTarget(0, &target))) {
        return out;
    }
    tesk::gfx::Surface* copy = nullptr;
    const tesk::gfx::SurfaceDesc desc = target->getDesc();
    if (!tesk::gfx::failed(device->createOffscreenPlainSurface(
            desc.width, desc.height, tesk::gfx::Format::X8R8G8B8, tesk::gfx::Pool::SystemMem, &copy)) &&
        !tesk::gfx::failed(device->getRenderTargetData(target, copy))) {
        tesk::gfx::LockedRect locked;
        if (!tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly))) {
            for (int y = 0; y < height && y < static_cast<int>(desc.height); ++y) {
                // Rows lie pitch bytes apart, which can be more than width * 4.
                const uint8_t* row =
                    static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
                for (int x = 0; x < width && x < static_cast<int>(desc.width); ++x) {
                    uint8_t* pixel = &out[(static_cast<size_t>(y) * width + x) * 4];
                    // On a little-endian machine X8R8G8B8 lies in memory as B, G, R, X, so red is
                    // byte 2 and blue byte 0; X holds no alpha, hence the fixed 255.
                    pixel[0] = row[x * 4 + 2];
                    pixel[1] = row[x * 4 + 1];
                    pixel[2] = row[x * 4];
                    pixel[3] = 255;
                }
            }
            copy->unlockRect();
        }
    }
    if (copy != nullptr) {
        copy->release();
    }
    target->release();
    return out;
}

}  // namespace vek::test
