#pragma once
// The farm drawn for real: the Direct3D renderer over llvmpipe in an offscreen window, handed
// to the device manager so that entities draw with it, the game's content manager loading the
// shipped content for it (in a group of the test's own), a bare profile and a fake clock. Reads
// the whole back buffer for pictures and pixel checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "model/FakeClock.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "../graphics/RenderTestHost.h"

namespace vek::test {

class GlFarmTest : public ::testing::Test {
protected:
    GlFarmTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        window = std::make_unique<tesk::gfx::OffscreenWindow>(width_, height_);
        ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
        host = std::make_unique<tesk::test::RenderTestHost>(width_, height_, window->getNativeWindow());
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(host.get());
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit());
        renderer = owned.get();
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PushGroup("farm-gl-test");
        tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer);
        renderer->setUpDirection(0, 0, 1);
        profile.setStorageLevel(2);
    }
    void TearDown() override {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PopGroup();
        // The loaders go with the renderer they create for; a later test registers its own.
        tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
        tesk::ModelLoader::registerAll(*content, nullptr);
        tesk::DeviceManager::getInstance()->setRenderer(nullptr);
        tesk::DeviceManager::getInstance()->setRendererType(tesk::DeviceManager::kRendererUndefined);
        window.reset();
    }

    // A camera over a cell of the window looking at (0, 0, height) from the front, above.
    static void frame(tesk::Camera& camera, float size, float height) {
        camera.setTarget({0, 0, height});
        camera.setPosition({0.5f * size, -1.05f * size, 0.8f * size + height});
    }

    // The back buffer as rows of RGB bytes, top row first.
    std::vector<uint8_t> readBack() {
        std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
        tesk::gfx::Device* device = renderer->getDevice();
        tesk::gfx::Surface* target = nullptr;
        tesk::gfx::Surface* copy = nullptr;
        EXPECT_FALSE(tesk::gfx::failed(device->getRenderTarget(0, &target)));
        EXPECT_FALSE(tesk::gfx::failed(device->createOffscreenPlainSurface(
            uint32_t(width_), uint32_t(height_), tesk::gfx::Format::X8R8G8B8, tesk::gfx::Pool::SystemMem, &copy)));
        if (target == nullptr || copy == nullptr) {
            return rgb;
        }
        EXPECT_FALSE(tesk::gfx::failed(device->getRenderTargetData(target, copy)));
        tesk::gfx::LockedRect locked;
        EXPECT_FALSE(tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly)));
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int x = 0; x < width_; ++x) {
                uint8_t* out = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4 + 0];
            }
        }
        copy->unlockRect();
        copy->release();
        target->release();
        return rgb;
    }

    int width_;
    int height_;
    FakeClock clock;
    ProfileManager profile;
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    tesk::DirectX9SceneManager* renderer = nullptr;
};

}  // namespace vek::test
