/*
 * Gives window measurements and the renderer from the shared DeviceManager, read afresh on each
 * call so that a resize is picked up.
 */
#include "gui/Screen.h"

#include "core/DeviceManager.h"
#include "graphics/Renderer.h"

namespace tesk::GUI {

float Screen::width() { return float(DeviceManager::getInstance()->getWindowWidth()); }

float Screen::height() { return float(DeviceManager::getInstance()->getWindowHeight()); }

float Screen::aspectRatio() { return DeviceManager::getInstance()->getAspectRatio(); }

// Returns null under any renderer other than Direct3D 9, so callers must check before drawing.
Renderer* Screen::renderer() {
    DeviceManager* device = DeviceManager::getInstance();
    if (device->getRendererType() != DeviceManager::kRendererDirect3D9) {
        return nullptr;
    }
    return device->getRenderer();
}

}  // namespace tesk::GUI
