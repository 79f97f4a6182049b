/*
 * Keeps one menu active, draws it over the scene and feeds it pointer and key input. A switch
 * takes two steps: switchMenu only notes the target in pending_, and the next draw deactivates the
 * old menu and activates the new one, so input still goes to the old menu in between. Pointer
 * events pass through one dispatcher that also records whether the menu consumed them. active_,
 * pending_ and backdrop_ are bare pointers to menus found by name, and onMenuDeleted clears them
 * when a menu goes.
 */
#include "gui/MenuManager.h"

#include <sys/stat.h>

#include "core/BuildNumber.h"
#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Format.h"
#include "core/Log.h"
#include "graphics/Renderer.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk::GUI {

namespace {

// Succeeds for whatever stat can reach, directories included; a relative path is resolved against
// the working directory.
bool fileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

// The delegated constructor runs first, so a size refused by setLayerSize leaves the layer at 0 by
// 0.
MenuManager::MenuManager(DeviceManager* device, int32_t width, int32_t height) : MenuManager(device) {
    setLayerSize(width, height);
}

// The marker file is looked for only here, so creating or removing it later does not change the
// overlay of a manager that already exists.
MenuManager::MenuManager(DeviceManager* device) : device_(device) {
    owner_ = device;
    debugOverlay_ = fileExists("plumtoffeeko.mads");
}

MenuManager::~MenuManager() { unregisterAll(); }

// A zero on either side rejects the pair as a whole: 800 by 0 changes neither the width nor the
// height.
void MenuManager::setLayerSize(int32_t width, int32_t height) {
    if (width == 0 || height == 0) {
        Log::error("Layer::SetSize() GUILayer::SetSize() Size can not be null.\n");
        return;
    }
    layerWidth_ = width;
    layerHeight_ = height;
}

// Asking for the rectangle also refreshes the stored layer size from the window. When the window
// reports a zero side, the last accepted size is returned instead.
void MenuManager::getRect(Rect& out) {
    if (device_ != nullptr) {
        setLayerSize(device_->getWindowWidth(), device_->getWindowHeight());
    }
    out = Rect(0.0f, 0.0f, float(layerWidth_), float(layerHeight_));
}

// Dropping the earlier registrations first keeps a repeated call from registering the manager
// twice.
void MenuManager::registerListeners() {
    unregisterAll();
    owner_ = device_;
    registerPointerEvents();
    registerApplicationEvents();
}

void MenuManager::onApplicationInit() { loadSkin(); }

// The type is 0 for down, 1 for up and 2 for move. With no active menu the flag is cleared, so a
// stale "over the GUI" answer does not outlive the menu that gave it.
void MenuManager::pointer(int32_t type, int32_t x, int32_t y, int32_t button) {
    if (active_ == nullptr) {
        pointerOverGui_ = false;
        return;
    }
    active_->dispatchPointer(type, x, y, button);
    pointerOverGui_ = active_->isPointerConsumed();
}

// The position is stored even when no menu is active, because the debug overlay prints it.
void MenuManager::onPointerMove(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    pointer(2, x, y, 0);
}

void MenuManager::onPointerUp(int32_t x, int32_t y, int32_t button) { pointer(1, x, y, button); }

void MenuManager::onPointerDown(int32_t x, int32_t y, int32_t button) { pointer(0, x, y, button); }

void MenuManager::keyUp(int32_t key, int32_t altMask, char16_t character) {
    if (active_ != nullptr) {
        active_->dispatchKey(true, key, altMask, character);
    }
}

void MenuManager::keyDown(int32_t key, int32_t altMask, char16_t character) {
    if (active_ != nullptr) {
        active_->dispatchKey(false, key, altMask, character);
    }
}

// Only the file name survives into the candidate: "menus/main.xml" in a 1024 by 768 window is
// looked up as "store/gui/1024x768/main.xml". The last backslash decides the cut, and a forward
// slash counts only when the path has no backslash. The window size is read on each call, so the
// same path can resolve differently after a resize.
std::string MenuManager::resolveLayoutPath(const std::string& path) const {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) {
        cut = path.rfind('/');
    }
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    const int width = device_ != nullptr ? device_->getWindowWidth() : layerWidth_;
    const int height = device_ != nullptr ? device_->getWindowHeight() : layerHeight_;
    const std::string candidate = format("store/gui/%ix%i/%s", width, height, file);
    return ContentManager::getInstance()->fileExists(candidate) ? candidate : path;
}

// The resource lives only until loadScheme returns. This manager is passed along as the parent,
// which makes the layer rectangle available to the loaded windows.
bool MenuManager::loadMenu(const std::string& path, MenuHandler* handler) {
    const std::string resolved = resolveLayoutPath(path);
    std::unique_ptr<ResourceData> resource = ContentManager::getInstance()->FindResource(resolved);
    // A layout that is not there was named by its lookup.
    if (!resource || !resource->isOpen()) {
        return false;
    }
    return loadScheme(*resource, handler, this);
}

Window* MenuManager::loadTemplateWindow(const std::string& path, const char* newName, MenuHandler* handler) {
    const std::string resolved = resolveLayoutPath(path);
    std::unique_ptr<ResourceData> resource = ContentManager::getInstance()->FindResource(resolved);
    // A layout that is not there was named by its lookup.
    if (!resource || !resource->isOpen()) {
        return nullptr;
    }
    Window* root = loadSchemeTemplate(*resource);
    // The name and handler are applied only to a window that was really made; on failure the
    // handler is left untouched.
    if (root != nullptr) {
        root->set_name(newName);
        root->setHandler(handler);
    }
    return root;
}

void MenuManager::switchMenu(const std::string& name) {
    Window* menu = findMenu(name);
    if (menu == nullptr) {
        Log::error("MenuManager::switchMenu() Menu '%s' not exist\n", name);
        return;
    }
    // Asking for the menu that is already active cancels a waiting switch: with A active and B
    // pending, switchMenu("A") leaves A in place. Otherwise the last request before a draw wins,
    // and an unknown name leaves the waiting one as it was.
    pending_ = menu == active_ ? nullptr : menu;
}

Window* MenuManager::getWindow(const std::string& name) const {
    Window* menu = findMenu(name);
    if (menu == nullptr) {
        Log::error("MenuManager::getWindow() Window '%s' not found\n", name);
    }
    return menu;
}

void MenuManager::setBackdrop(const std::string& name) {
    if (name.empty()) {
        backdrop_ = nullptr;
        return;
    }
    Window* menu = findMenu(name);
    if (menu == nullptr) {
        Log::error("MenuManager::setBackdrop() Menu '%s' not exist\n", name.c_str());
    }
    backdrop_ = menu;
}

// One menu can hold several of these roles at once, for instance active and backdrop, so each
// pointer is tested on its own. A pointer left behind would be used by the next draw or input
// event.
void MenuManager::onMenuDeleted(Window* menu) {
    if (active_ == menu) {
        active_ = nullptr;
    }
    if (pending_ == menu) {
        pending_ = nullptr;
    }
    if (backdrop_ == menu) {
        backdrop_ = nullptr;
    }
}

// Maps drawing units to layer pixels with a depth range of -1 to 1; restoreCamera puts the scene's
// camera back afterwards.
void MenuManager::applyOrtho() {
    Renderer* renderer = device_ != nullptr ? device_->getRenderer() : nullptr;
    if (renderer != nullptr) {
        renderer->setOrthoPixel(layerWidth_, layerHeight_, -1.0f, 1.0f);
    }
}

void MenuManager::restoreCamera() {
    Renderer* renderer = device_ != nullptr ? device_->getRenderer() : nullptr;
    if (renderer != nullptr) {
        renderer->applyCamera();
    }
}

void MenuManager::draw() {
    Renderer* renderer = device_ != nullptr ? device_->getRenderer() : nullptr;
    if (renderer != nullptr) {
        // These two states are set before the early return below, so they are changed even on a
        // draw that shows no menu.
        renderer->setRenderState(DirectX9SceneManager::kLighting, 0);
        renderer->setRenderState(DirectX9SceneManager::kDepthWrite, 0);
    }
    // The switch comes before any drawing, so a frame never mixes the two menus as active.
    // pending_ is emptied before activate() runs, so that a switch requested during activation is
    // kept for the next draw instead of being wiped.
    if (pending_ != nullptr) {
        if (active_ != nullptr) {
            active_->deactivate();
        }
        active_ = pending_;
        pending_ = nullptr;
        active_->activate();
    }
    if (active_ == nullptr) {
        return;
    }
    active_->updateHandler();
    applyOrtho();
    if (device_ != nullptr) {
        setLayerSize(device_->getWindowWidth(), device_->getWindowHeight());
    }
    if (backdrop_ != nullptr && backdrop_ != active_) {
        backdrop_->draw();
        // The box stands in front of all the backdrop drew: its pictures, which test depth, must
        // not hide behind what the backdrop left in the depth buffer (the main menu's sign).
        if (renderer != nullptr) {
            // The flush has to precede the clear: backdrop drawing still queued would otherwise
            // run after the depth buffer was emptied.
            renderer->flush();
            renderer->clearDepth();
        }
    }
    active_->draw();
    // Drawn after the menu to lie on top of it, and before restoreCamera because its text is
    // placed in layer pixels.
    drawOverlay();
    restoreCamera();
}

void MenuManager::drawOverlay() {
    SkinContainer* skin = getSkin();
    if (!debugOverlay_ || skin == nullptr || skin->getDefaultFont() == nullptr || device_ == nullptr) {
        return;
    }
    // Columns are measured from the right edge: in a 1024 pixel wide layer the version starts at x
    // 724 and the other lines at 824.
    const Font* font = skin->getDefaultFont();
    font->Print(float(layerWidth_ - 300), 120.0f, u"v. %d.%d.%d #%05d", 1, 0, 0, getBuildNumber());
    const float x = float(layerWidth_ - 200);
    font->Print(x, 150.0f, u"FPS: %.2f", device_->getFps());
    font->Print(x, 180.0f, u"%dx%d", device_->getWindowWidth(), device_->getWindowHeight());
    font->Print(x, 210.0f, u"%d %d", pointerX_, pointerY_);
    // The percent sign is passed as an argument, so the format string needs no escape for it.
    font->Print(x, 240.0f, u"Q:%d%s", FeatureConfig::getInstance()->getQualityGraphic(), u"%");
}

}  // namespace tesk::GUI
