#pragma once
// The HUD's test world: the GUI fixture's 1280x720 recording renderer with the game's skin, the
// game's control classes registered, a real-time clock driven by hand and a log to read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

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

// A texture with the sizes of its picture and nothing on a device.
class SizedTexture : public tesk::Texture {
public:
    SizedTexture(int width, int height) : tesk::Texture(false) {
        width_ = width;
        height_ = height;
        type_ = kType2D;
    }
};

// Loads 2-D textures as their sizes only: a picture the store lacks or cannot decode gives none.
class SizedTextureLoader : public tesk::IContentLoader {
public:
    tesk::IContent* load(tesk::ResourceData& record, const tesk::LoadOptions&) override {
        if (!record.isOpen()) {
            return nullptr;
        }
        std::unique_ptr<tesk::ImageData> image = tesk::loadImage(record);
        return image != nullptr && image->loaded ? new SizedTexture(int(image->width), int(image->height)) : nullptr;
    }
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
