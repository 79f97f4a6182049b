// The animal book's live picture drawn for real (Mesa llvmpipe under SDL's offscreen driver):
// the chicken's 512 x 512 render target holds a white hen in the middle on a transparent
// ground. The picture is written to "chicken_readback.png" in the build folder.
#include <gtest/gtest.h>

#include <algorithm>

#include <png.h>

#include <memory>
#include <vector>

#include "../graphics/RenderTestHost.h"
#include "MapFixture.h"
#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinLoader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "screens/HelpAnimals.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Taken from the screen's own constant, so the read-back surface, the buffer and the limits below
// follow it if the picture's size changes.
constexpr int kSide = HelpAnimals::kPicture;

TEST(AnimalPictureReadBackTest, TheChickensPictureShowsTheChicken) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // The content manager lives as long as the process. This test has to bind the loaders to its
    // own renderer first, so it steps aside when the skin is already there.
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    tesk::test::CapturedLog log;
    auto window = std::make_unique<tesk::gfx::OffscreenWindow>(1280, 720);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    tesk::test::RenderTestHost host(1280, 720, window->getNativeWindow());
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(1280, 720);
    // A plain pointer for use after the device manager has taken ownership. It is valid until
    // setRenderer(nullptr) near the end.
    tesk::DirectX9SceneManager* direct = nullptr;
    {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host);
        direct = owned.get();
        // The renderer is started while still owned here, so a failure destroys it on return and
        // the device manager never receives a half-started one.
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit()) << log.entries();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    }
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);
    tesk::TextureLoader::registerWith(*content, direct, [] { return -1; });
    tesk::ModelLoader::registerAll(*content, direct);
    // Sounds loaded here go with this content group, before their manager closes.
    auto sound = std::make_unique<tesk::OpenALSoundManager>();
    tesk::SoundLoader::registerWith(*content, *sound);
    // Opened after the loaders are registered and closed by PopGroup below, so what the book loads
    // belongs to this group.
    content->PushGroup("readback");
    tesk::Timer* timer = tesk::Timer::getInstance();
    uint32_t now = 1000;
    // The clock reads the local variable by reference, so time moves only when the test adds to
    // it.
    timer->setTickSource([&now] { return now; });
    timer->start(tesk::Timer::kRealClock);

    // Lives outside the inner block, so the pixels can still be checked after the book, the
    // content and the renderer are gone.
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    {
        ProfileManager profile;
        // Profile and book live in a block of their own, so that the book is destroyed before its
        // content group is closed and the renderer released.
        HelpAnimals book(nullptr, nullptr, profile);
        ASSERT_TRUE(book.hasRenderTargets());
        // As the GUI's draw calls it: lighting and depth writes off.
        host.onDraw = [&] {
            direct->setRenderState(tesk::DirectX9SceneManager::kLighting, 0);
            direct->setRenderState(tesk::DirectX9SceneManager::kDepthWrite, 0);
            book.renderAnimal(1);
        };
        for (int i = 0; i < 2; ++i) {
            // Time goes forward 100 ms before each frame, from 1000 to 1100 and then 1200, and the
            // timer is updated first so that the frame sees the new time.
            now += 100;
            timer->update();
            ASSERT_EQ(direct->renderFrame(), tesk::gfx::Err::Ok);
        }
        // The callback refers to the book, which ends with this block.
        host.onDraw = nullptr;
        // Animals are counted from 1 and pictures from 0, so animal 1 has picture 0.
        tesk::Texture* picture = book.getPicture(0);
        ASSERT_NE(picture, nullptr);
        // Binding the picture as the render target lets getRenderTarget(0) below return its
        // surface.
        direct->setRenderTarget(picture->getHandle());
        tesk::gfx::Device* device = direct->getDevice();
        tesk::gfx::Surface* target = nullptr;
        tesk::gfx::Surface* copy = nullptr;
        ASSERT_FALSE(tesk::gfx::failed(device->getRenderTarget(0, &target)));
        // The pixels are read by way of a plain surface in system memory. By Direct3D 9's rules
        // the copy needs the same size and format as the render target.
        ASSERT_FALSE(tesk::gfx::failed(device->createOffscreenPlainSurface(
            kSide, kSide, tesk::gfx::Format::A8R8G8B8, tesk::gfx::Pool::SystemMem, &copy)));
        ASSERT_FALSE(tesk::gfx::failed(device->getRenderTargetData(target, copy)));
        tesk::gfx::LockedRect locked;
        ASSERT_FALSE(tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly)));
        for (int y = 0; y < kSide; ++y) {
            // Rows are found by the pitch, the number of bytes from one row to the next, which may
            // be more than kSide * 4. The output buffer has no such gaps.
            const uint8_t* row =
                static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int x = 0; x < kSide; ++x) {
                uint8_t* out = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
                // A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue change
                // places to give RGBA.
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4];
                out[3] = row[x * 4 + 3];
            }
        }
        copy->unlockRect();
        // Both surfaces carry a reference that this test must give back, the one from
        // getRenderTarget as well as the one it created.
        copy->release();
        target->release();
        direct->resetRenderTarget();
        EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    }
    content->PopGroup();
    sound.reset();
    // Takes the renderer out of the texture loader before setRenderer(nullptr) below destroys it.
    tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    // The tick source refers to the local clock variable, so the timer is reset while that still
    // exists.
    timer->reset();
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    // Saved before the checks, so the picture is there to look at when one of them fails. A row
    // stride of 0 tells libpng that the rows are packed tightly, and a result of 0 means failure.
    EXPECT_NE(png_image_write_to_file(&image, "chicken_readback.png", 0, rgba.data(), 0, nullptr), 0);

    // White feathers and a red comb in the middle quarter; the corners stay clear.
    int white = 0;
    int red = 0;
    // With a side of 512 this covers 128 to 383 both ways: half of each side, a quarter of the
    // area.
    for (int y = kSide / 4; y < 3 * kSide / 4; ++y) {
        for (int x = kSide / 4; x < 3 * kSide / 4; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
            // The whole chain of conditions decides between 1 and 0. All three channels must be
            // high, with a little more room in blue for a warm white.
            white += p[0] > 200 && p[1] > 200 && p[2] > 190 ? 1 : 0;
            red += p[0] > 160 && p[1] < 90 && p[2] < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 1000) << "too little of the hen in the middle";
    EXPECT_GT(red, 20) << "no comb";
    // The hen fills her picture as the larger animals fill theirs, not a speck in its middle;
    // the whole of her stays inside it.
    int left = kSide, top = kSide, right = -1, bottom = -1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
            // Goes by colour alone and not by alpha. The box starts inside out, so the first pixel
            // found sets all four sides; if none is found, right - left is -1 - 512 = -513 and the
            // size check below fails.
            if (p[0] + p[1] + p[2] > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // 512 * 2 / 5 is 204 in whole numbers, and the longer side of the box must be greater than
    // that.
    EXPECT_GT(std::max(right - left, bottom - top), kSide * 2 / 5)
        << "the hen spans " << left << ".." << right << " x " << top << ".." << bottom;
    // A pixel in the outermost row or column already counts as cut, so the box has to stay within
    // 1 to 510.
    EXPECT_TRUE(left > 0 && top > 0 && right < kSide - 1 && bottom < kSide - 1)
        << "the hen is cut by the picture's edge: " << left << ".." << right << " x " << top << ".." << bottom;
    // Samples lie two pixels in from the edges, at 2 or 509, and their limit of 30 is stricter
    // than the 60 used for the box.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kSide - 3, 2}, std::pair{2, kSide - 3}}) {
        const uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
        EXPECT_LT(p[0] + p[1] + p[2], 30) << x << "," << y;
    }
}

}  // namespace
}  // namespace vek::test
