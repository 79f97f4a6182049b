#pragma once
// The engine's application object, one per process (getInstance): it owns the game window
// with its message pump, the renderer and the sound manager, the registry of device-event
// callbacks, the display-mode lists and cursors, and runs the frame loop. Each frame pumps
// the window messages into numbered device events, measures the frame rate, advances the
// engine clock, throttles while the game is in the background and lets the renderer draw
// (ApplicationDraw is raised inside the renderer's frame).
// The services below it are made by default as the game needs them (the Direct3D 9 renderer,
// the OpenAL sound manager, texts from the locale manager, the real screens); tests hand in
// their own through the setters and run the loop with fakes. Main thread only.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceEventArgs.h"
#include "core/DisplayModes.h"
#include "core/FrameRateMeter.h"
#include "core/KeyRecord.h"
#include "core/Vector2f.h"
#include "core/WString.h"
#include "graphics/IRenderHost.h"
#include "platform/Bitmap.h"
#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

namespace platform {
class Cursor;
class Display;
class SessionSource;
}  // namespace platform

namespace tesk {

class DeviceMessageListener;
class IListener;
class Renderer;
class SoundManager;
class Timer;

namespace GUI {
class MenuManager;
}

class DeviceManager : public IRenderHost {
public:
    // Renderer and sound manager kinds, chosen before Init.
    static constexpr int32_t kRendererUndefined = 0;
    static constexpr int32_t kRendererNone = 1;
    static constexpr int32_t kRendererDirect3D9 = 2;
    static constexpr int32_t kSoundUndefined = 0;
    static constexpr int32_t kSoundOpenAL = 2;

    // Session-change codes of checkActivity (0: the per-frame check).
    static constexpr int kSessionLock = 7;
    static constexpr int kSessionUnlock = 8;

    // Background frames after which every frame sleeps kIdleSleepMs.
    static constexpr uint32_t kIdleFrames = 10;
    static constexpr uint32_t kIdleSleepMs = 100;
    static constexpr int kCursorSize = 48;

    using DeviceCallback = std::function<void(const DeviceEventArgs&)>;
    using RendererFactory = std::function<std::unique_ptr<Renderer>(IRenderHost& host)>;
    using SoundFactory = std::function<std::unique_ptr<SoundManager>()>;
    // The localised text of a string-table key.
    using TextSource = std::function<WString(const std::string& key)>;

    struct GpuRecord {
        std::string name;
        uint32_t vendorId = 0;
        uint32_t deviceId = 0;
    };

    // The process's device manager, created on first use and never destroyed.
    static DeviceManager* getInstance();

    // Tests make their own; the game uses getInstance().
    DeviceManager();
    ~DeviceManager() override;
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // --- services (set before Init) ---
    void setRendererFactory(RendererFactory factory) { rendererFactory_ = std::move(factory); }
    void setSoundFactory(SoundFactory factory) { soundFactory_ = std::move(factory); }
    void setTextSource(TextSource source) { textSource_ = std::move(source); }
    // The screens the size choice looks at; the real screens by default.
    void setDisplay(std::unique_ptr<platform::Display> display);
    // Whether the game window is the foreground window; the window's own answer by default.
    void setForegroundTest(std::function<bool()> test) { foregroundTest_ = std::move(test); }
    // Whether the user's session is locked; the session source's answer by default.
    void setSessionLockTest(std::function<bool()> test) { sessionLockTest_ = std::move(test); }
    // Where session lock, unlock, sleep and wake come from; without one, Init listens to the
    // login manager on the system bus when there is one.
    void setSessionSource(std::unique_ptr<platform::SessionSource> source);
    // How the loop sleeps in the background; the system's sleep by default.
    void setSleep(std::function<void(uint32_t ms)> sleep) { sleep_ = std::move(sleep); }
    // Whether the graphics feature "SHADER" is on; on by default.
    void setShaderFeatureTest(std::function<bool()> test) { shaderFeatureTest_ = std::move(test); }

    // --- window, loop ---
    // Creates the window and the services, raises ApplicationInit and runs frames until quit.
    // True when the loop ran to its end; false on a failure before the loop.
    bool Init();
    void run();
    void frame();
    void processMessages();
    void updateFps();
    // now: Timer::now() read for this frame.
    void updateFps(uint32_t now);
    void render();
    // type: 0 for the per-frame check, kSessionLock or kSessionUnlock for a session change.
    void checkActivity(int type);
    bool isSessionLocked();
    int64_t windowProc(const platform::Message& message);

    // --- callback registry ---
    // Returns the registration id (a running number from 1, never reused).
    int32_t registerCallback(DeviceCallback callback, int32_t event, bool atFront);
    int32_t registerListener(IListener* listener, int32_t event, bool atFront);
    // False when no registration has that id.
    bool unregisterCallback(int32_t id);
    void clearCallbacks();

    void dispatchKey(const KeyRecord& key);
    void dispatchPointerMove(int32_t x, int32_t y);
    void dispatchPointerButton(int32_t x, int32_t y, int32_t button, int32_t isUp);
    void dispatchInit();
    void dispatchDraw() override;
    void dispatchResize(int32_t width, int32_t height);

    // Used by DeviceMessageListener's construction and destruction.
    void addDeviceMessageListener(DeviceMessageListener* listener);
    void removeDeviceMessageListener(DeviceMessageListener* listener);
    size_t getDeviceMessageListenerCount() const { return messageListeners_.size(); }

    // --- display modes, full screen, cursors ---
    // Chooses the window size for the current mode among the usable display modes, starting
    // from the requested size (800x600 is taken as it is); stores and returns it.
    bool updateWindowSize(int& width, int& height);
    void setFullScreen(bool fullScreen) override;
    // The size is fixed after start-up: both only log a warning.
    void setWidth(int width);
    void setHeight(int height);
    // Start-up writes the size directly before the window exists.
    void setWindowSize(int width, int height);
    bool getGpuInfo();
    float getAspectRatio() const;
    // A kCursorSize cursor from a ".cur" file; null (logged) when it cannot be loaded.
    std::unique_ptr<platform::Cursor> loadCursor(const std::string& fileName);
    void setCursor(platform::Cursor* cursor);
    // The cursor last set (null before the first).
    platform::Cursor* getCursor() const { return currentCursor_; }
    void setSystemCursor(bool systemCursor);
    bool isCursorInWindow() const;
    // Physical memory in MB, rounded up to a whole 16 MB.
    uint32_t getTotalMemory() const;
    std::string getUserName() const;
    int getScreenWidth() const;
    int getScreenHeight() const;

    // --- state read by the game ---
    int getWindowWidth() const override { return windowWidth_; }
    int getWindowHeight() const override { return windowHeight_; }
    bool isFullScreen() const override { return fullScreen_; }
    bool isSystemCursor() const { return systemCursor_; }
    float getFps() const { return frameRate_.fps(); }
    float getFrameTime() const { return frameRate_.frameTime(); }
    const FrameRateMeter& getFrameRate() const { return frameRate_; }
    // The last pointer position of a pointer event.
    Vector2f getPointerPosition() const {
        return {static_cast<float>(pointerX_), static_cast<float>(pointerY_)};
    }
    int32_t getPointerX() const { return pointerX_; }
    int32_t getPointerY() const { return pointerY_; }
    // The is-up flag of the last left-button event (1 once it was released).
    int32_t getLeftButtonState() const { return leftButtonUp_; }
    Renderer* getRenderer() const { return renderer_.get(); }
    // Tests and tools hand in a renderer they started themselves.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    int32_t getRendererType() const { return rendererType_; }
    void setRendererType(int32_t type) { rendererType_ = type; }
    int32_t getSoundManagerType() const { return soundType_; }
    void setSoundManagerType(int32_t type) { soundType_ = type; }
    SoundManager* getSoundManager() const { return sound_.get(); }
    GUI::MenuManager* getGuiRoot() const { return guiRoot_; }
    void setGuiRoot(GUI::MenuManager* root) { guiRoot_ = root; }
    bool isQuit() const { return quit_; }
    void setQuit(bool quit) { quit_ = quit; }
    bool isRendererReady() const { return rendererReady_; }
    bool isForegroundFlag() const { return foreground_; }
    bool isSessionLockedFlag() const { return sessionLocked_; }
    uint32_t getIdleFrames() const { return idleFrames_; }
    bool isPowerSuspended() const { return powerSuspend_; }
    const GpuRecord& getPrimaryGpu() const { return primaryGpu_; }
    DisplayModes& getDisplayModes() { return modes_; }
    platform::Window& getWindow() { return window_; }
    platform::MessageQueue& getMessageQueue() { return messages_; }

    // --- IRenderHost ---
    bool updateWindowSize() override;
    void fitWindow(int width, int height, bool fullScreen) override;
    bool takeSkipDraw() override;
    void pumpMessages() override { processMessages(); }
    void* getNativeWindow() const override;
    bool isShaderFeatureEnabled() override;

private:
    // Turns what the session source heard into session-change and power messages.
    void postSessionSignals();
    struct CallbackRecord;

    int32_t addRecord(std::unique_ptr<CallbackRecord> record, bool atFront);
    // Marks a removed record; frees it now, or once no dispatch walk can still hold it.
    void retire(std::unique_ptr<CallbackRecord> record);
    void dispatch(const DeviceEventArgs& args);
    // The walk over a snapshot of several entries (kept out of the one-entry path).
    [[gnu::noinline]] void walk(const std::vector<CallbackRecord*>& ofEvent, const DeviceEventArgs& args);
    // Once the last walk ended (kept out of the per-event path).
    [[gnu::noinline]] void freeRemovedRecords();
    // One entry of a dispatch walk; a removed entry is skipped.
    void call(CallbackRecord& record, const DeviceEventArgs& args);
    [[gnu::always_inline]] void checkActivityOf(int type);
    void tellDeviceMessageListeners(int32_t code);
    bool isForeground() const { return foregroundTest_ ? foregroundTest_() : window_.isForeground(); }
    WString text(const std::string& key) const;
    void showCursorInFullScreen();
    void handlePowerBroadcast(int64_t code);
    void handleInputLanguage(int64_t layout);
    KeyRecord makeKeyRecord(const platform::Message& message, int32_t isUp);
    // The screens; the real ones unless a test set others (made on first use).
    platform::Display& display() const;
    platform::Window::Rect desktopRect();

    // Services.
    RendererFactory rendererFactory_;
    SoundFactory soundFactory_;
    TextSource textSource_;
    mutable std::unique_ptr<platform::Display> display_;
    std::function<bool()> foregroundTest_;
    std::function<bool()> sessionLockTest_;
    std::unique_ptr<platform::SessionSource> sessionSource_;
    bool sessionSourceSet_ = false;
    std::function<void(uint32_t)> sleep_;
    std::function<bool()> shaderFeatureTest_;
    // The engine clock, read every frame.
    Timer* timer_;

    std::vector<DeviceMessageListener*> messageListeners_;
    int32_t activityCode_ = 0;
    bool sessionLocked_ = false;
    bool foreground_ = true;
    int32_t repaintCounter_ = 0;
    platform::Bitmap loadingPicture_;
    bool framesDrawn_ = false;
    int32_t rendererType_ = kRendererDirect3D9;
    std::unique_ptr<Renderer> renderer_;
    int32_t soundType_ = kSoundOpenAL;
    std::unique_ptr<SoundManager> sound_;
    GUI::MenuManager* guiRoot_ = nullptr;

    std::vector<std::unique_ptr<CallbackRecord>> callbacks_;
    // The records of each device event in registry order, so that a dispatch (a draw every
    // frame) walks only its own.
    static constexpr size_t kEventSlots = 8;
    std::array<std::vector<CallbackRecord*>, kEventSlots> recordsByEvent_;
    std::vector<std::unique_ptr<CallbackRecord>> removedRecords_;
    int dispatchDepth_ = 0;
    int32_t nextId_ = 0;

    DisplayModes modes_;
    GpuRecord primaryGpu_;
    int windowX_ = 0;
    int windowY_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
    bool fullScreen_ = false;
    bool quit_ = false;
    bool rendererReady_ = false;
    uint32_t idleFrames_ = 0;
    bool powerSuspend_ = false;
    bool skipDraw_ = false;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    int32_t leftButtonUp_ = 0;

    platform::Window window_;
    platform::MessageQueue messages_;
    FrameRateMeter frameRate_;

    bool systemCursor_ = false;
    std::unique_ptr<platform::Cursor> customCursor_;
    platform::Cursor* currentCursor_ = nullptr;
};

}  // namespace tesk
