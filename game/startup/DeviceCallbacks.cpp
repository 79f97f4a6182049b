/*
 * Brings the game up when the device reports its init event, and from then on hands frames and
 * input to the screen manager. registerWith() has to run before the device sends that event, and
 * so does keepVolumes() if the kept volumes are to be applied. The init step makes the screen
 * manager last, after loaders, volumes, particles, random seed and clock. Until then screens_ is
 * null and the other callbacks do nothing, so an early resize or key press is dropped.
 */
#include "startup/DeviceCallbacks.h"

#include <ctime>

#include "core/DeviceEvent.h"
#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/MP_Device_WRAP.h"
#include "graphics/MP_Manager.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "resource/ContentManager.h"
#include "model/IProfileServices.h"
#include "resource/ModelLoader.h"
#include "screens/GameSceneFactory.h"
#include "screens/UserMenuManager.h"
#include "sound/SoundLoader.h"
#include "sound/SoundManager.h"

namespace vek {

DeviceCallbacks::DeviceCallbacks(tesk::DeviceManager& device, tesk::ContentManager& content, ScreenFactory screens)
    : device_(device), content_(content), screenFactory_(std::move(screens)) {}

// The screen manager goes first (members end in reverse order): it may still draw particles.
DeviceCallbacks::~DeviceCallbacks() = default;

void DeviceCallbacks::registerWith() {
    using Args = tesk::DeviceEventArgs;
    // The lambdas hold this, so the object must stay alive and in place for as long as the device
    // can send events.
    device_.registerCallback([this](const Args& a) { onDeviceInit(a); }, tesk::kDeviceEventApplicationInit, false);
    device_.registerCallback([this](const Args& a) { onDeviceFrame(a); }, tesk::kDeviceEventApplicationDraw, false);
    device_.registerCallback([this](const Args& a) { onDeviceResize(a); }, tesk::kDeviceEventResize, true);
    device_.registerCallback([this](const Args& a) { onDeviceKey(a); }, tesk::kDeviceEventKey, true);
    device_.registerCallback([this](const Args& a) { onDevicePointerMove(a); }, tesk::kDeviceEventPointerMove, true);
    device_.registerCallback([this](const Args& a) { onDevicePointerDown(a); }, tesk::kDeviceEventPointerDown, true);
    device_.registerCallback([this](const Args& a) { onDevicePointerUp(a); }, tesk::kDeviceEventPointerUp, true);
}

void DeviceCallbacks::keepVolumes(IProfileServices* services, float music, float sound) {
    // Nothing is applied here: the values wait for onDeviceInit(), so services must still be alive
    // then. Null services leave the sound manager's volumes alone.
    volumeServices_ = services;
    musicVolume_ = music;
    soundVolume_ = sound;
}

void DeviceCallbacks::registerDeviceLoaders() {
    tesk::Renderer* renderer = device_.getRenderer();
    // The quality is passed as a function, not as a value, so it is read from the configuration
    // when the loader asks and not fixed at registration.
    tesk::TextureLoader::registerWith(content_, renderer,
                                      [] { return tesk::FeatureConfig::getInstance()->getTextureQuality(); });
    tesk::ModelLoader::registerAll(content_, renderer);
    if (tesk::SoundManager* sound = device_.getSoundManager()) {
        tesk::SoundLoader::registerWith(content_, *sound);
    }
}

void DeviceCallbacks::startParticles() {
    tesk::Renderer* renderer = device_.getRenderer();
    // Without a renderer particleDevice_ stays null and the particle library is not loaded; the
    // rest of the init goes on.
    if (renderer == nullptr) {
        tesk::Log::error("DeviceCallbacks::onDeviceInit() No renderer: particles are off\n");
        return;
    }
    particleDevice_ = std::make_unique<tesk::MP_Device_WRAP>(*renderer, content_, device_.getWindowWidth(),
                                                             device_.getWindowHeight());
    // A failed create() is only logged: the library is still loaded and the renderer still gets
    // its particle step.
    if (!particleDevice_->create()) {
        tesk::Log::error("DeviceCallbacks::onDeviceInit() The particle device could not be created\n");
    }
    tesk::MP_Manager* particles = tesk::MP_Manager::getInstance();
    particles->loadDefaultLibrary(content_);
    renderer->setParticleStep(particles);
}

void DeviceCallbacks::onDeviceInit(const tesk::DeviceEventArgs&) {
    // The loaders come first because the particle library and the screens made below get their
    // content through the same content manager.
    registerDeviceLoaders();
    // Otherwise the sound manager's own defaults would be saved over the player's volumes.
    if (volumeServices_ != nullptr && volumeServices_->hasSound()) {
        volumeServices_->setVolumes(musicVolume_, soundVolume_);
    }
    startParticles();
    // The seed is the time in whole seconds, so two starts within one second get the same random
    // sequence.
    tesk::Random::getInstance()->seed(static_cast<uint32_t>(std::time(nullptr)));
    tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock);
    // An empty factory means the game's own menu manager with the real game scenes.
    screens_ = screenFactory_ ? screenFactory_()
                             : std::make_unique<UserMenuManager>(&device_, std::make_unique<GameSceneFactory>());
}

void DeviceCallbacks::onDeviceFrame(const tesk::DeviceEventArgs&) {
    if (screens_) {
        // Fades move on before the screens update, so the update sees this frame's fade state.
        screens_->updateFades();
        screens_->update();
    }
}

void DeviceCallbacks::onDeviceResize(const tesk::DeviceEventArgs& args) {
    if (screens_) {
        screens_->onResize(args.width, args.height);
    }
}

void DeviceCallbacks::onDeviceKey(const tesk::DeviceEventArgs& args) {
    if (screens_) {
        screens_->onKey(args.key);
    }
}

void DeviceCallbacks::onDevicePointerMove(const tesk::DeviceEventArgs& args) {
    if (screens_) {
        screens_->onPointerMove(args.x, args.y);
    }
}

void DeviceCallbacks::onDevicePointerDown(const tesk::DeviceEventArgs& args) {
    if (screens_) {
        screens_->onPointerDown(args.x, args.y, args.button);
    }
}

void DeviceCallbacks::onDevicePointerUp(const tesk::DeviceEventArgs& args) {
    if (screens_) {
        screens_->onPointerUp(args.x, args.y, args.button);
    }
}

}  // namespace vek
