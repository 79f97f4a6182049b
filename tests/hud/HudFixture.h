#pragma once
// The HUD's test world: the GUI fixture's 1280x720 recording renderer with the game's skin, the
// game's control classes registered, a real-time clock driven by hand and a log to read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "resource/ImageData.h"
#include "resource/IContentLoader.h"
#include "resource/ResourceData.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"

namespace vek::test {

// A texture with the sizes of its picture and nothing on a device; it remembers the part of the
// picture its opaque pixels take (fractions of its sizes; the whole for pictures without alpha)
// and the opacity of every pixel (none kept for pictures without alpha: all opaque).
class SizedTexture : public tesk::Texture {
public:
    SizedTexture(int width, int height, const tesk::Rect& ink = tesk::Rect(0.0f, 0.0f, 1.0f, 1.0f),
                 std::vector<uint8_t> alpha = {})
        : tesk::Texture(false), ink_(ink), alpha_(std::move(alpha)) {
        width_ = width;
        height_ = height;
        type_ = kType2D;
    }
    explicit SizedTexture(const tesk::ImageData& image)
        : SizedTexture(int(image.width), int(image.height), inkOf(image), alphaOf(image)) {}
    // A skin's atlas, made empty and then filled from the picture packed in the skin.
    bool LoadTexture2D(tesk::ResourceData& record) override {
        std::unique_ptr<tesk::ImageData> image = tesk::loadImage(record);
        if (image == nullptr || !image->loaded) {
            return false;
        }
        width_ = int(image->width);
        height_ = int(image->height);
        ink_ = inkOf(*image);
        alpha_ = alphaOf(*image);
        return true;
    }
    const tesk::Rect& ink() const { return ink_; }
    // The opacity of the pixel at (x, y), clamped to the picture.
    uint8_t alphaAt(int x, int y) const {
        if (alpha_.empty() || width_ <= 0 || height_ <= 0) {
            return 255;
        }
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return alpha_[size_t(y) * size_t(width_) + size_t(x)];
    }

    // The bounds of the pixels at least a quarter opaque.
    static tesk::Rect inkOf(const tesk::ImageData& image) {
        const std::vector<uint8_t> alpha = alphaOf(image);
        if (alpha.empty()) {
            return tesk::Rect(0.0f, 0.0f, 1.0f, 1.0f);
        }
        uint32_t left = image.width, top = image.height, right = 0, bottom = 0;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                if (alpha[size_t(y) * image.width + x] >= 64) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        if (right <= left) {
            return tesk::Rect(0.0f, 0.0f, 0.0f, 0.0f);
        }
        const float w = float(image.width), h = float(image.height);
        return tesk::Rect(float(left) / w, float(top) / h, float(right) / w, float(bottom) / h);
    }
    // Every pixel's opacity, row by row; empty for a picture without alpha.
    static std::vector<uint8_t> alphaOf(const tesk::ImageData& image) {
        size_t channel = 0;
        if (image.pixelFormat == tesk::PixelFormat::RGBA || image.pixelFormat == tesk::PixelFormat::BGRA) {
            channel = 3;
        } else if (image.pixelFormat == tesk::PixelFormat::GreyAlpha) {
            channel = 1;
        }
        const size_t stride = image.bytesPerPixel;
        const size_t count = size_t(image.width) * image.height;
        if (channel == 0 || stride <= channel || image.pixels.size() < count * stride) {
            return {};
        }
        std::vector<uint8_t> alpha(count);
        for (size_t i = 0; i < count; ++i) {
            alpha[i] = image.pixels[i * stride + channel];
        }
        return alpha;
    }

private:
    tesk::Rect ink_;
    std::vector<uint8_t> alpha_;
};

// Loads 2-D textures as their sizes and inked part only: a picture the store lacks or cannot
// decode gives none.
class SizedTextureLoader : public tesk::IContentLoader {
public:
    tesk::IContent* load(tesk::ResourceData& record, const tesk::LoadOptions&) override {
        if (!record.isOpen()) {
            return nullptr;
        }
        std::unique_ptr<tesk::ImageData> image = tesk::loadImage(record);
        if (image == nullptr || !image->loaded) {
            return nullptr;
        }
        return new SizedTexture(*image);
    }
    tesk::IContent* create(const std::string&, const tesk::LoadOptions&) override { return new SizedTexture(0, 0); }
};

class HudTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        tesk::test::LayoutTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::ContentManager::getInstance()->registerLoader(tesk::ContentType::Texture2D,
                                                            std::make_shared<SizedTextureLoader>());
        tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
        factory->registerClass(Popup::kClassName, createPopup);
        factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
        factory->registerClass(Combometer::kClassName, createCombometer);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
        timer->update();
    }
    void TearDown() override {
        tesk::Timer::getInstance()->reset();
        tesk::test::LayoutTest::TearDown();
    }

    // The game's skin loaded anew at the device's window size (its fonts follow the window's
    // shape), its atlases with the sizes of their pictures (the fixture's first load has no
    // texture loader): skin cuts can then be measured in pixels.
    void reloadSkinWithAtlasSizes() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->removeObject(tesk::ContentType::Skin, skin);
        skin = content->LoadSkin("store/gui/vek.moss");
        ASSERT_NE(skin, nullptr);
    }

    // Advances the real-time clock by ms in one frame.
    void tick(uint32_t ms) {
        now_ += ms;
        tesk::Timer::getInstance()->update();
    }
    static tesk::Renderer* renderer() { return tesk::DeviceManager::getInstance()->getRenderer(); }
    uint32_t realTotal() const { return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total; }

    // A menu manager of the window size with the game's skin and one layout loaded.
    std::unique_ptr<tesk::GUI::MenuManager> loadMenu(const std::string& xml, tesk::GUI::MenuHandler* handler = nullptr,
                                                     int width = 1280, int height = 720) {
        auto manager = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), width, height);
        manager->setSkin(skin);
        EXPECT_TRUE(manager->loadScheme(*layout(xml), handler, manager.get()));
        return manager;
    }

    tesk::test::CapturedLog log;

private:
    uint32_t now_ = 1000;
};

}  // namespace vek::test
