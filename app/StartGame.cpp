#include "StartGame.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/DeviceEvent.h"
#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/ProcessEnd.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "gui/MenuManager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "level/LevelScreen.h"
#include "model/ProfileManager.h"
#include "platform/ForeignWindow.h"
#include "platform/InstanceLock.h"
#include "platform/TerminationWatch.h"
#include "platform/Video.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "screens/GameSceneFactory.h"
#include "script/ScriptLoader.h"
#include "startup/CommandLine.h"
#include "startup/DeviceCallbacks.h"
#include "startup/EngineProfileServices.h"
#include "startup/LanguageFile.h"

namespace quorlund {

namespace {

constexpr const char* kInstanceName = "Global\\VEK";
constexpr uint32_t kInstanceWaitMs = 50;
// The exit code when there is no video driver to open the window with.
constexpr int kNoVideoExitCode = 1;
// Test and benchmark seam: the number of frames after which the game ends by itself.
constexpr const char* kQuitAfterFramesVariable = "QUORLUND_QUIT_AFTER_FRAMES";
// Test and benchmark seam: a level of the level database that the game plays where the main
// menu would come.
constexpr const char* kStartLevelVariable = "QUORLUND_START_LEVEL";

// What start-up makes lives until the process ends; these keep it reachable.
vek::DeviceCallbacks* callbacks = nullptr;
vek::EngineProfileServices* profileServices = nullptr;
platform::InstanceLock* instanceLock = nullptr;
tesk::GUI::MenuManager* guiRoot = nullptr;

void selectLanguage(tesk::ContentManager& content) {
    tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
    locale->loadTable(content);
    vek::LanguageFile::select(content, *locale);
}

// Logs the first frame (the loop runs) and, when asked, ends the loop after a number of frames;
// without a frame limit it leaves the frame loop after the first frame.
void watchFrames(tesk::DeviceManager& device) {
    const char* limitText = std::getenv(kQuitAfterFramesVariable);
    const long limit = limitText != nullptr ? std::strtol(limitText, nullptr, 10) : 0;
    auto frames = std::make_shared<long>(0);
    auto id = std::make_shared<int32_t>(0);
    *id = device.registerCallback(
        [&device, frames, id, limit](const tesk::DeviceEventArgs&) {
            if (++*frames == 1) {
                tesk::Log::info("StartGame::startGame() First frame drawn\n");
            }
            if (limit <= 0) {
                device.unregisterCallback(*id);
            } else if (*frames >= limit) {
                device.setQuit(true);
            }
        },
        tesk::kDeviceEventApplicationDraw, false);
}

// The screens of a normal start, or those that play the level the seam names when the level
// database holds it (only its names are taken: the name reaches a file path).
vek::DeviceCallbacks::ScreenFactory screensFor(tesk::DeviceManager& device) {
    const char* level = std::getenv(kStartLevelVariable);
    if (level == nullptr) {
        return nullptr;
    }
    const std::string name = level;
    return [&device, name]() -> std::unique_ptr<vek::UserMenuManager> {
        if (!vek::ProfileManager::getInstance()->isKnownLevelName(name)) {
            tesk::Log::warning("StartGame::startGame() No level '%s' in the level database\n", name.c_str());
            return std::make_unique<vek::UserMenuManager>(&device, std::make_unique<vek::GameSceneFactory>());
        }
        return std::make_unique<vek::LevelScreen>(&device, name, std::make_unique<vek::GameSceneFactory>());
    };
}

}  // namespace

void StartGame::startGame(const std::vector<std::string>& args) {
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    int width = kDefaultWidth;
    int height = kDefaultHeight;

    // Before anything writes: a second copy must leave the running copy's log and profiles alone.
    instanceLock = new platform::InstanceLock();
    if (instanceLock->acquire(kInstanceName, kInstanceWaitMs) ==
        platform::InstanceLock::Result::HeldElsewhere) {
        tesk::Log::getInstance()->keepFileClosed();
        selectLanguage(*content);
        const tesk::WString title = tesk::LocaleManager::getInstance()->getText("window_name");
        platform::ForeignWindow::bringToFront(platform::Video::kWindowClass, tesk::toNarrowString(title));
        return;
    }

    tesk::Log::getInstance()->openPage();
    const vek::CommandLine options = vek::CommandLine::parse(args);
    if (options.noLog()) {
        tesk::Log::getInstance()->setConsoleEcho(false);
    }

    if (!platform::Video::start()) {
        tesk::Log::error("StartGame::startGame() No usable video driver: the game window cannot be opened\n");
        std::fprintf(stderr, "Quorlund cannot open its window: no usable video driver (see game.html)\n");
        tesk::ProcessEnd::now(kNoVideoExitCode);
    }
    // The video system now turns Ctrl+C and kill into a close message that only the frame loop
    // reads; a start-up script that never returns (the profile's prices) must still let the game end.
    platform::TerminationWatch::install([] { tesk::ProcessEnd::now(0); });

    callbacks = new vek::DeviceCallbacks(*device, *content, screensFor(*device));
    callbacks->registerWith();

    // Loaders that need neither the renderer nor the sound manager: the profile reads scripts.
    tesk::ScriptLoader::registerWith(*content);
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);

    profileServices = new vek::EngineProfileServices(*device, *content);
    vek::ProfileManager* profile = vek::ProfileManager::createInstance(profileServices);
    callbacks->keepVolumes(profileServices, profile->getMusicVolume(), profile->getSoundVolume());
    device->setFullScreen(profile->isFullScreen());

    selectLanguage(*content);

    device->updateWindowSize(width, height);
    if (options.hasResolution()) {
        width = options.width();
        height = options.height();
    }

    guiRoot = new tesk::GUI::MenuManager(device, width, height);
    guiRoot->registerListeners();
    guiRoot->setGameSkin();

    tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);

    tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
    factory->registerClass(vek::Popup::kClassName, vek::createPopup);
    factory->registerClass(vek::GoalsPanel::kClassName, vek::createGoalsPanel);
    factory->registerClass(vek::Combometer::kClassName, vek::createCombometer);

    device->setGuiRoot(guiRoot);

    if (device->isRendererReady()) {
        device->setWidth(width);
        device->setHeight(height);
    } else {
        device->setWindowSize(width, height);
    }

    // The renderer's start-up reads the graphics features; their table is read first.
    tesk::FeatureConfig::getInstance()->load(*content);
    device->setShaderFeatureTest([] { return tesk::FeatureConfig::getInstance()->isEnabled("SHADER"); });
    watchFrames(*device);

    device->Init();
    tesk::ProcessEnd::now(0);
}

}  // namespace quorlund
