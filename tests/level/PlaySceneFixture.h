#pragma once
// The game's content manager with every loader over a recording renderer and a silent sound
// manager (made once per test program and kept to its end), and a play scene over them with
// a recording HUD, a fixed music roll, a window size of the test's choice and no cursors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "graphics/MP_Manager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/ISceneMessage.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "RecordingGameMenu.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {

struct PlayEnvironment {
    tesk::test::RenderTestHost host{1280, 800};
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    PlayEnvironment() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        renderer = std::make_unique<tesk::DirectX9SceneManager>(&host, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::ScriptLoader::registerWith(*content);
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        // The HUD lays its windows out for the device's window and skins them with the game skin.
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        // Loaded before any scene opens its content group, as the main menu does in the game. Its
        // fonts take their size from the window's shape as it loads: the game's 16:9 (with no
        // window yet they had none, and every text measured nothing).
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        content->LoadSkin("store/gui/vek.moss");
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 800);
        tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
        factory->registerClass(Popup::kClassName, createPopup);
        factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
        factory->registerClass(Combometer::kClassName, createCombometer);
    }

    // Entities that draw through the device manager (bursts, moles) reach this renderer there, as
    // in the game. Neither the device manager nor the environment is ever destroyed, so the
    // renderer they share is never deleted. True when the device manager holds it.
    bool shareRendererWithDeviceManager() {
        tesk::DeviceManager* manager = tesk::DeviceManager::getInstance();
        if (manager->getRenderer() == nullptr) {
            manager->setRenderer(std::unique_ptr<tesk::Renderer>(renderer.get()));
            manager->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        }
        return manager->getRenderer() == renderer.get();
    }

    // Never destroyed: the content manager singleton keeps pointers into it.
    static PlayEnvironment& get() {
        static PlayEnvironment* environment = new PlayEnvironment();
        return *environment;
    }
};

class ProgressRecorder : public ISceneMessage {
public:
    void setLoadingProgress(int32_t percent) override { values.push_back(percent); }
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void startBrief(int32_t story) override { stories.push_back(story); }
    int32_t getScreenState() const override { return 0; }
    std::vector<int32_t> values;
    std::vector<int32_t> actions;
    std::vector<int32_t> commands;
    std::vector<int32_t> stories;
};

class TestPlayScene : public SceneGamePlay {
public:
    TestPlayScene(ISceneMessage* message, int32_t location, int roll = 80, int32_t width = 1280, int32_t height = 800)
        : SceneGamePlay(message, location,
                        [](IGameUICallback* callback, GameController* scene) {
                            return std::make_unique<RecordingGameMenu>(callback, scene);
                        }),
          roll_(roll), width_(width), height_(height) {}

    RecordingGameMenu& menu() { return *static_cast<RecordingGameMenu*>(getMenu()); }
    std::vector<std::string> cursors;

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return width_; }
    int32_t windowHeight() const override { return height_; }
    float frameTime() const override { return 1.0f / 60.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string& fileName) override {
        cursors.push_back(fileName);
        return nullptr;
    }
    int musicRoll() override { return roll_; }

private:
    int roll_;
    int32_t width_;
    int32_t height_;
};

// The play location of a level record's scene name.
inline int32_t locationOfScene(const std::string& scene) {
    if (scene == "scene_town") {
        return kLocationTown;
    }
    if (scene == "scene_player_farm") {
        return kLocationPlayerFarm;
    }
    if (scene == "scene_village") {
        return kLocationVillage;
    }
    return kLocationGrandFarm;
}

class PlaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayEnvironment::get();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setCurrentLevel("1_warm_welcome");
    }

    ProfileManager* profile = nullptr;
    ProgressRecorder progress;
};

}  // namespace vek::test
