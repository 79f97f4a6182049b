/*
 * Sets up the game's shared managers around a real Direct3D 9 renderer so that tests can load
 * content and build the interface. The renderer is started first, then handed to the device
 * manager; loaders are registered with the content manager before anything is loaded through it,
 * and the control classes come last. The managers are singletons, so the setup outlasts the call.
 */
#include "support/GameEnvironment.h"

#include "core/DeviceManager.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"

namespace vek::test {

tesk::DirectX9SceneManager* installGame(std::unique_ptr<tesk::DirectX9SceneManager> owned, int width, int height,
                                        tesk::SoundManager& sound) {
    owned->loadDirect3D();
    owned->onApplicationInit();
    // Taken before the move below empties owned; the loaders and the caller still need the
    // renderer. The returned pointer does not own it.
    tesk::DirectX9SceneManager* renderer = owned.get();
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    device->setWindowSize(width, height);
    device->setRenderer(std::move(owned));
    device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::ScriptLoader::registerWith(*content);
    tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
    tesk::ModelLoader::registerAll(*content, renderer);
    tesk::SoundLoader::registerWith(*content, sound);
    // Receives the content manager, so it follows the model, texture and sound registrations.
    tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);
    // Needs the skin loader registered just above.
    content->LoadSkin("store/gui/vek.moss");
    tesk::LocaleManager::getInstance()->loadTable();
    tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
    // Ties each class name to the function that creates the control, so the factory can build
    // these panels by name.
    factory->registerClass(Popup::kClassName, createPopup);
    factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
    factory->registerClass(Combometer::kClassName, createCombometer);
    return renderer;
}

}  // namespace vek::test
