#pragma once
// A GUI layer: loads menus from layout files (through its scheme), keeps one menu active,
// switches menus at the start of a draw, draws the active one over the 3-D scene and routes
// pointer and key input to it. Owns its menus (through the scheme); the device manager and the
// skin are only referenced.
#include <cstdint>
#include <string>

#include "core/IListener.h"
#include "gui/ParentControl.h"
#include "gui/layout/Scheme.h"

namespace tesk {
class DeviceManager;
}

namespace tesk::GUI {

class Window;

class MenuManager : public IListener, public Scheme, public ParentControl {
public:
    MenuManager(DeviceManager* device, int32_t width, int32_t height);
    // The layer size stays 0 until the first getRect or draw.
    explicit MenuManager(DeviceManager* device);
    ~MenuManager() override;

    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onApplicationInit() override;
    void onApplicationClose() override {}

    void getRect(Rect& out) override;
    const Matrix4f* getWorldMatrix() override { return nullptr; }
    const Matrix4f* getViewMatrix() override { return nullptr; }
    const Matrix4f* getProjectionMatrix() override { return nullptr; }

    void registerListeners();
    bool loadMenu(const std::string& path, MenuHandler* handler);
    // A copy of a layout's window under a new name; the caller owns it. Null on failure.
    Window* loadTemplateWindow(const std::string& path, const char* newName, MenuHandler* handler);
    // The per-window-size layout "store/gui/<w>x<h>/<file>" when it exists, else the path.
    std::string resolveLayoutPath(const std::string& path) const;
    void switchMenu(const std::string& name);
    // A loaded menu drawn under the active one as it stands, for a box that opens over a screen:
    // it gets no update and no input, and is not drawn while it is the active menu itself; the
    // active menu is drawn in front of all of it. An empty name draws none; an unknown one is
    // logged and draws none.
    void setBackdrop(const std::string& name);
    Window* getBackdrop() const { return backdrop_; }
    Window* getWindow(const std::string& name) const;
    void keyUp(int32_t key, int32_t altMask, char16_t character);
    void keyDown(int32_t key, int32_t altMask, char16_t character);
    bool isPointerOverGui() const { return pointerOverGui_; }
    void applyOrtho();
    void restoreCamera();
    void draw();
    // Both must be non-zero; otherwise logged and the old size kept.
    void setLayerSize(int32_t width, int32_t height);

    int32_t getLayerWidth() const { return layerWidth_; }
    int32_t getLayerHeight() const { return layerHeight_; }
    Window* getActive() const { return active_; }
    Window* getPending() const { return pending_; }
    bool hasDebugOverlay() const { return debugOverlay_; }

protected:
    void onMenuDeleted(Window* menu) override;

private:
    void pointer(int32_t type, int32_t x, int32_t y, int32_t button);
    void drawOverlay();

    DeviceManager* device_;
    int32_t layerWidth_ = 0;
    int32_t layerHeight_ = 0;
    Window* active_ = nullptr;
    Window* pending_ = nullptr;
    Window* backdrop_ = nullptr;
    bool debugOverlay_ = false;
    bool pointerOverGui_ = false;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
};

}  // namespace tesk::GUI
