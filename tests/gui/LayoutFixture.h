#pragma once
// A GUI test world: a 1280x720 device with a Direct3D renderer on a recording device, the
// content manager's skin and font loaders, the game's compiled skin, and a log to read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuiFixture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"

namespace tesk::test {

// A 1280x720 device manager holding a Direct3D renderer on a recording device (a fixture may ask
// for another window size before SetUp; the recording device's back buffer takes it).
class RecordingGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceManager* dm = DeviceManager::getInstance();
        dm->setWindowSize(windowWidth, windowHeight);
        auto renderer = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
        ASSERT_TRUE(renderer->loadDirect3D());
        ASSERT_TRUE(renderer->onApplicationInit());
        device = static_cast<gfx::RecordingDevice*>(renderer->getDevice());
        dm->setRenderer(std::move(renderer));
        dm->setRendererType(DeviceManager::kRendererDirect3D9);
    }
    void TearDown() override {
        DeviceManager::getInstance()->setWindowSize(1280, 720);
        DeviceManager::getInstance()->setRenderer(nullptr);
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererUndefined);
    }

    gfx::RecordingDevice* device = nullptr;
    int windowWidth = 1280;
    int windowHeight = 720;
};

class LayoutTest : public RecordingGuiTest {
protected:
    void SetUp() override {
        RecordingGuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ContentManager* content = ContentManager::getInstance();
        GUI::FontLoader::registerWith(*content);
        GUI::SkinLoader::registerWith(*content);
        skin = content->LoadSkin("store/gui/vek.moss");
        ASSERT_NE(skin, nullptr);
    }
    static std::unique_ptr<ResourceData> layout(const std::string& xml, const char* name = "fixture.ui") {
        return std::make_unique<ResourceData>(name, xml);
    }

    GUI::SkinContainer* skin = nullptr;
};

}  // namespace tesk::test
