#pragma once
// The real renderer over llvmpipe in an offscreen window of the test's size, with a content
// manager of its own: for tests that draw and read the pixels back.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "support/CapturedLog.h"

namespace tesk::test {

using Rgb = std::array<int, 3>;

class GlRendererFixture : public ::testing::Test {
protected:
    // withModelLoaders: the content manager loads textures and models for this renderer.
    GlRendererFixture(int width, int height, bool withModelLoaders = false)
        : width_(width), height_(height), withModelLoaders_(withModelLoaders) {}

    void SetUp() override {
        window = std::make_unique<gfx::OffscreenWindow>(width_, height_);
        ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
        host = std::make_unique<RenderTestHost>(width_, height_, window->getNativeWindow());
        renderer = std::make_unique<DirectX9SceneManager>(host.get());
        ASSERT_TRUE(renderer->loadDirect3D());
        ASSERT_TRUE(renderer->onApplicationInit()) << log.entries();
        if (withModelLoaders_) {
            TextureLoader::registerWith(manager, renderer.get(), [] { return -1; });
            ModelLoader::registerAll(manager, renderer.get());
        }
    }
    void TearDown() override {
        manager.PopGroup();
        renderer.reset();
        window.reset();
    }

    Rgb pixel(int x, int y) {
        uint8_t out[4] = {};
        EXPECT_TRUE(renderer->readBackBufferPixels(x, y, 1, 1, out)) << x << "," << y;
        return {out[0], out[1], out[2]};
    }

    CapturedLog log;
    ContentManager manager{ContentManager::Settings{"", nullptr, false}};
    std::unique_ptr<gfx::OffscreenWindow> window;
    std::unique_ptr<RenderTestHost> host;
    std::unique_ptr<DirectX9SceneManager> renderer;

private:
    int width_;
    int height_;
    bool withModelLoaders_;
};

}  // namespace tesk::test
