/*
 * Runs the program's window from start to end: Init() makes the renderer, the window and the sound
 * in that order, raises the init event and then stays in run() until quit_ is set. A frame drains
 * the message queue, updates the clocks and draws unless the machine is suspending. Window, input,
 * session and power messages meet in windowProc(), which turns input and size changes into device
 * events. dispatch() hands an event to the records registered for it; callbacks may change the
 * registry meanwhile, because dispatchDepth_ delays the freeing of removed records.
 */
#include "core/DeviceManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/DeviceMessage.h"
#include "core/DeviceMessageListener.h"
#include "core/IListener.h"
#include "core/Log.h"
#include "core/ProcessEnd.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/Cursor.h"
#include "platform/LoginBusSource.h"
#include "platform/Machine.h"
#include "platform/MessageBox.h"
#include "platform/SdlDisplay.h"
#include "platform/SystemClock.h"
#include "platform/VirtualKeys.h"
#include "resource/LocaleManager.h"
#include "sound/SoundManager.h"
#include "sound/al/OpenALSoundManager.h"

namespace tesk {
namespace {

constexpr const char* kCursorFile = "store/cursor.cur";
constexpr const char* kLoadingPicture = "store\\loading_picture.bmp";
constexpr const char* kInitialTitle = "VEK";
constexpr int kKindFunction = 0;
constexpr int kKindListener = 1;
// Primary languages whose keyboard layouts the game accepts (others switch back to US).
constexpr int kAcceptedLanguages[] = {25, 9, 12, 16, 7, 10, 2, 26, 36, 39, 21, 34, 80};
// Power broadcast codes.
constexpr int64_t kPowerQuerySuspend = 0;
constexpr int64_t kPowerQuerySuspendFailed = 2;
constexpr int64_t kPowerSuspend = 4;
constexpr int64_t kPowerResumeSuspend = 7;
constexpr int64_t kPowerResumeAutomatic = 18;

}  // namespace

// One registration. callbacks_ owns the record and recordsByEvent_ holds a plain pointer to it, so
// both must be updated together. kind tells call() whether function or listener is the filled
// field.
struct DeviceManager::CallbackRecord {
    int32_t id = 0;
    DeviceCallback function;
    IListener* listener = nullptr;
    int32_t event = 0;
    int32_t kind = kKindFunction;
    // Set when removed, so that a dispatch walk holding the record skips it.
    bool removed = false;
};

// The static holds a plain pointer, so program exit alone does not run the destructor.
DeviceManager* DeviceManager::getInstance() {
    static DeviceManager* instance = new DeviceManager();
    return instance;
}

DeviceManager::DeviceManager() : timer_(Timer::getInstance()) {}

// The callbacks go first, so nothing registered is called while sound and renderer are torn down.
// The window's handler captures this, so the window is destroyed here in the body, while the
// members that windowProc() uses still exist.
DeviceManager::~DeviceManager() {
    showCursorInFullScreen();
    clearCallbacks();
    sound_.reset();
    renderer_.reset();
    window_.destroy();
}

void DeviceManager::setDisplay(std::unique_ptr<platform::Display> display) {
    display_ = std::move(display);
}

// The SDL display is made on first use, so a replacement has to be given to setDisplay() before
// anything asks for a size or a mode. A later setDisplay() destroys the old display, and
// references returned earlier no longer hold.
platform::Display& DeviceManager::display() const {
    if (!display_) {
        display_ = std::make_unique<platform::SdlDisplay>();
    }
    return *display_;
}

WString DeviceManager::text(const std::string& key) const {
    if (textSource_) {
        return textSource_(key);
    }
    return LocaleManager::getInstance()->getText(key);
}

void DeviceManager::showCursorInFullScreen() {
    if (fullScreen_) {
        platform::Cursor::show(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up and the frame loop

bool DeviceManager::Init() {
    // getGpuInfo() below looks up the monitor at this point; the window has no place yet, so the
    // desktop's origin stands in for it.
    windowX_ = 0;
    windowY_ = 0;
    // Taken before the game changes any display mode: setFullScreen() goes back to this size when
    // full screen is left.
    desktopWidth_ = getScreenWidth();
    desktopHeight_ = getScreenHeight();

    switch (rendererType_) {
        case kRendererUndefined:
            Log::error("DeviceManager::Init() Renderer type not defined.\n");
            return false;
        case kRendererDirect3D9:
            renderer_ =
                rendererFactory_ ? rendererFactory_(*this) : std::make_unique<DirectX9SceneManager>(this);
            if (renderer_) {
                renderer_->loadDirect3D();
            }
            break;
        // Any other type keeps the renderer that setRenderer() may have stored; with none, the
        // readiness test further down ends Init().
        default:
            break;
    }

    getGpuInfo();

    customCursor_ = loadCursor(kCursorFile);
    currentCursor_ = customCursor_.get();
    systemCursor_ = false;

    const int screenWidth = getScreenWidth();
    const int screenHeight = getScreenHeight();
    Log::warning("DeviceManager window: %ix%i and native: %ix%i\n", windowWidth_, windowHeight_, screenWidth,
                 screenHeight);

    // The window's frame lies outside the client size here; the window manager adds it.
    const platform::Window::Rect client{0, 0, windowWidth_, windowHeight_};
    // The outer rectangle is used only to work out a first position. For a client of 800x600 with
    // a frame that makes it 816x639, a 1920x1080 screen gives x = (1920 - 816) / 2 = 552 and y =
    // (1080 - 639) / 2 = 220.
    const platform::Window::Rect outer = window_.adjustRect(client, fullScreen_);
    windowX_ = (screenWidth - (outer.right - outer.left)) / 2;
    windowY_ = (screenHeight - (outer.bottom - outer.top)) / 2;

    messages_.attach(&window_);
    // The handler captures this, so the manager must not move or die while the window is open. The
    // title is a fixed one at first and is replaced by the localized text once the window exists.
    const bool created =
        window_.create(kInitialTitle, windowX_, windowY_, windowWidth_, windowHeight_, fullScreen_,
                       fullScreen_, [this](const platform::Message& message) { return windowProc(message); });
    if (!created) {
        showCursorInFullScreen();
        return false;
    }
    window_.setClassCursor(currentCursor_);
    window_.setTitle(text("window_name"));
    window_.show(platform::Window::ShowMode::Show);
    const platform::Window::Rect desktop = desktopRect();
    // Centres by the client size within the first monitor's rectangle, whose left and top need not
    // be 0. windowX_ and windowY_ keep the values worked out before.
    window_.setPosition(desktop.left + ((desktop.right - desktop.left) - windowWidth_) / 2,
                        desktop.top + ((desktop.bottom - desktop.top) - windowHeight_) / 2);
    window_.validate();

    platform::Cursor::show(true);
    if (currentCursor_ != nullptr) {
        platform::Cursor::set(currentCursor_);
    }
    loadingPicture_.load(kLoadingPicture);
    // Desktop composition does not exist on this platform; session changes come from the
    // session source, opened below.

    rendererReady_ = renderer_ && renderer_->onApplicationInit();
    // The flag is also false when there is no renderer at all. It stays in use after start-up,
    // since updateFps() passes it to the frame rate counter.
    if (!rendererReady_) {
        Log::error("DeviceManager::Init() Renderer initialization failed.\n");
        return false;
    }

    switch (soundType_) {
        case kSoundUndefined:
            Log::error("DeviceManager::Init() Sound manager type not defined.\n");
            return false;
        case kSoundOpenAL:
            sound_ = soundFactory_ ? soundFactory_() : std::make_unique<OpenALSoundManager>();
            break;
        default:
            break;
    }
    // Missing sound does not stop the game. The window is hidden while the warning is up and shown
    // again afterwards, and from then on render() tests the sound manager before using it.
    if (!sound_ || !sound_->isInitialized()) {
        window_.show(platform::Window::ShowMode::Hide);
        Log::warning("DeviceManager::Init() Sound manager initialization failed.\n");
        platform::MessageBox::show(nullptr, text("no_sound_note"), u"", platform::MessageBox::Icon::Warning);
        window_.show(platform::Window::ShowMode::ShowDefault);
    }

    // The starting state for checkActivityOf(), which reports only changes: without it the first
    // frame could announce an activation or deactivation that never took place.
    foreground_ = isForeground();
    // The flag, not the pointer, says whether a source was chosen. A null source given to
    // setSessionSource() therefore stays null, and the session then counts as unlocked unless a
    // lock test is set.
    if (!sessionSourceSet_) {
        sessionSource_ = platform::LoginBusSource::open();
        sessionSourceSet_ = true;
    }

    // Listeners hear of the start only now, when window, renderer and sound have been set up.
    // run() returns when the game is over, so the true below means a finished session and not
    // merely a good start; code that needs a running game belongs in the init event.
    dispatchInit();
    run();

    loadingPicture_.clear();
    return true;
}

void DeviceManager::run() {
    while (!quit_) {
        frame();
    }
}

void DeviceManager::frame() {
    // Messages come before the clock update, so a handler that reads a clock here still sees the
    // values of the previous frame.
    processMessages();
    // The frame rate and the clocks take the same moment: one reading of the tick count, a
    // large part of an empty frame's cost.
    const uint32_t now = timer_->now();
    updateFps(now);
    timer_->update(now);
    // Counts frames in a row without the foreground or with the session locked. Sleeping starts
    // only after more than kIdleFrames of them, so a brief loss of focus costs nothing, and one
    // active frame sets the count back to 0. Drawing goes on either way, only more slowly.
    if (!isForeground() || sessionLocked_) {
        ++idleFrames_;
    } else {
        idleFrames_ = 0;
    }
    if (idleFrames_ > kIdleFrames) {
        if (sleep_) {
            sleep_(kIdleSleepMs);
        } else {
            platform::SystemClock::sleep(kIdleSleepMs);
        }
    }
    render();
}

// Inlined into the per-frame check, where type is 0.
inline void DeviceManager::checkActivityOf(int type) {
    // One code is kept for each call: when several of the tests below find a change, the last one
    // decides what the listeners are told. The state flags are updated by every test that finds a
    // change.
    activityCode_ = kDeviceMessageNone;
    if (type == kSessionLock) {
        if (!sessionLocked_) {
            activityCode_ = kDeviceMessageLocked;
            sessionLocked_ = true;
        }
    } else if (type == kSessionUnlock) {
        // An unlock message is believed only if the session really reads as unlocked; otherwise
        // the state stays locked until a later poll says so.
        if (sessionLocked_ && !isSessionLocked()) {
            activityCode_ = kDeviceMessageUnlocked;
            sessionLocked_ = false;
        }
    }
    const bool foreground = isForeground();
    if (!foreground_ && foreground) {
        activityCode_ = kDeviceMessageActivated;
        foreground_ = true;
    } else if (foreground_ && !foreground) {
        activityCode_ = kDeviceMessageDeactivated;
        foreground_ = false;
    }
    // The lock state is polled as well, so a lock or unlock that came without a message is still
    // noticed on the next frame.
    if (!sessionLocked_ && isSessionLocked()) {
        activityCode_ = kDeviceMessageLocked;
        sessionLocked_ = true;
    }
    if (sessionLocked_ && !isSessionLocked()) {
        activityCode_ = kDeviceMessageUnlocked;
        sessionLocked_ = false;
    }
    // The sound thread fades the game out in the background and silences it in full screen.
    if (sound_) {
        // Told on every call and not only on a change, so a switch of fullScreen_ also reaches the
        // sound manager without a notice of its own.
        sound_->setWindowActivity(fullScreen_, foreground_ && !sessionLocked_);
    }
    if (activityCode_ != kDeviceMessageNone) {
        tellDeviceMessageListeners(activityCode_);
    }
}

void DeviceManager::setSessionSource(std::unique_ptr<platform::SessionSource> source) {
    sessionSource_ = std::move(source);
    sessionSourceSet_ = true;
}

// Session and sleep signals are turned into ordinary window messages and put in the same queue.
// windowProc() then has one path for them, and they keep their order among each other.
void DeviceManager::postSessionSignals() {
    platform::SessionSignal signal;
    while (sessionSource_ && sessionSource_->poll(signal)) {
        platform::Message message;
        switch (signal) {
            case platform::SessionSignal::Lock:
                message.code = platform::MessageCode::SessionChange;
                message.param1 = kSessionLock;
                break;
            case platform::SessionSignal::Unlock:
                message.code = platform::MessageCode::SessionChange;
                message.param1 = kSessionUnlock;
                break;
            case platform::SessionSignal::Sleep:
                message.code = platform::MessageCode::PowerBroadcast;
                message.param1 = kPowerSuspend;
                break;
            case platform::SessionSignal::Wake:
                message.code = platform::MessageCode::PowerBroadcast;
                message.param1 = kPowerResumeSuspend;
                break;
        }
        messages_.post(message);
    }
}

void DeviceManager::processMessages() {
    // Must come before the loop below, so that signals waiting now are handled in this same pass.
    postSessionSignals();
    checkActivityOf(0);
    if (renderer_ && renderer_->isDirect3D9Ex()) {
        // Adds up clock deltas and asks for a repaint when the sum passes 500, in full screen
        // only. With a delta of 20 each frame, the 25th brings exactly 500, which is not enough,
        // and the 26th brings 520, which repaints and starts again from 0.
        repaintCounter_ += static_cast<int32_t>(timer_->clock(Timer::kRealClock).delta);
        if (repaintCounter_ < 0 || (fullScreen_ && repaintCounter_ > 500)) {
            repaintCounter_ = 0;
            window_.invalidate();
        }
    }
    platform::Keyboard& keyboard = messages_.keyboard();
    platform::Message message;
    // A handler may call processMessages() again, as handlePowerBroadcast() does. The inner call
    // then empties the queue and this loop ends when it finds nothing left, so no state of the
    // loop may be kept in members.
    while (messages_.peek(message)) {
        if (message.code == platform::MessageCode::KeyDown ||
            message.code == platform::MessageCode::SystemKeyDown) {
            // Left Alt with F4 ends the process here, before the key reaches windowProc() or a
            // callback. The other Alt key is handled in windowProc(), which only sets quit_ and
            // lets the frame finish.
            if ((keyboard.asyncKeyState(platform::VirtualKeys::LeftMenu) & platform::Keyboard::kPressedBit) !=
                    0 &&
                (keyboard.asyncKeyState(platform::VirtualKeys::F4) & platform::Keyboard::kPressedBit) != 0) {
                ProcessEnd::now(0);
            }
        }
        // The game has one window, and this is its procedure.
        if (message.code != platform::MessageCode::Quit) {
            windowProc(message);
        }
    }
}

void DeviceManager::updateFps() {
    updateFps(Timer::getInstance()->now());
}

void DeviceManager::updateFps(uint32_t now) {
    frameRate_.update(now, rendererReady_);
}

void DeviceManager::render() {
    // A suspend stops the sound manager's frame work along with the drawing. Messages are still
    // processed, which is how the resume that clears the flag gets through.
    if (powerSuspend_) {
        return;
    }
    if (renderer_) {
        renderer_->renderFrame();
        // From here on a Paint message only validates the window and no longer draws the loading
        // picture.
        framesDrawn_ = true;
    }
    if (sound_ && sound_->isInitialized()) {
        sound_->onFrame();
    }
}

void DeviceManager::checkActivity(int type) {
    checkActivityOf(type);
}

void DeviceManager::tellDeviceMessageListeners(int32_t code) {
    // A listener may remove itself or another one while being told.
    const std::vector<DeviceMessageListener*> listeners = messageListeners_;
    for (DeviceMessageListener* listener : listeners) {
        // The walk goes over a copy but looks each listener up in the live list first. One removed
        // by an earlier listener is therefore not touched, even if it has been deleted, and one
        // added on the way hears only the next code.
        if (std::find(messageListeners_.begin(), messageListeners_.end(), listener) !=
            messageListeners_.end()) {
            listener->onDeviceMessage(code);
        }
    }
}

// A test function, when set, overrides the session source. With neither, the session counts as
// unlocked.
bool DeviceManager::isSessionLocked() {
    if (sessionLockTest_) {
        return sessionLockTest_();
    }
    return sessionSource_ ? sessionSource_->isLocked() : false;
}

// ---------------------------------------------------------------------------------------------
// The window procedure

KeyRecord DeviceManager::makeKeyRecord(const platform::Message& message, int32_t isUp) {
    platform::Keyboard& keyboard = messages_.keyboard();
    KeyRecord key;
    key.isUp = isUp;
    key.keyCode = static_cast<uint16_t>(message.param1);
    // Right Alt is tested first, so it is the one reported when both are held. With neither held,
    // alt keeps its default.
    if (keyboard.isDown(platform::VirtualKeys::RightMenu)) {
        key.alt = KeyRecord::kRightAlt;
    } else if (keyboard.isDown(platform::VirtualKeys::LeftMenu)) {
        key.alt = KeyRecord::kLeftAlt;
    }
    key.character = message.character;
    return key;
}

// Handles a message at once and returns 0 for those it knows; the rest go to the window's default
// procedure. It is reached both from the window's handler and directly from processMessages(), so
// it may run nested within itself.
int64_t DeviceManager::windowProc(const platform::Message& message) {
    using platform::MessageCode;
    switch (message.code) {
        case MessageCode::Destroy:
            messages_.postQuit();
            return 0;
        case MessageCode::Size:
            if (message.param1 == static_cast<int64_t>(platform::SizeKind::Minimized)) {
                Log::warning("Minimize\n");
            } else if (message.param1 == static_cast<int64_t>(platform::SizeKind::Maximized)) {
                Log::warning("Maximize\n");
            }
            // Callbacks get the stored client size, not one taken from the message, so a minimize
            // also reports the full size.
            dispatchResize(windowWidth_, windowHeight_);
            return 0;
        case MessageCode::Paint:
            // Once frames are drawn they cover the window; repainting the picture would flash it.
            if (framesDrawn_) {
                window_.validate();
            } else {
                loadingPicture_.paint(window_, 0, 0);
            }
            return 0;
        case MessageCode::Close:
            showCursorInFullScreen();
            quit_ = true;
            ProcessEnd::now(0);
        case MessageCode::EraseBackground:
        case MessageCode::Sizing:
            return 0;
        case MessageCode::SetCursor:
            platform::Cursor::set(currentCursor_);
            return 0;
        case MessageCode::InputLanguageChanged:
            handleInputLanguage(message.param2);
            return 0;
        case MessageCode::KeyDown:
        case MessageCode::SystemKeyDown: {
            const KeyRecord key = makeKeyRecord(message, 0);
            // Only asks for the end: the key is still dispatched below, and run() stops once the
            // current frame is done.
            if (key.alt != 0 && key.keyCode == platform::VirtualKeys::F4) {
                showCursorInFullScreen();
                quit_ = true;
            }
            dispatchKey(key);
            return 0;
        }
        case MessageCode::KeyUp:
        case MessageCode::SystemKeyUp:
            dispatchKey(makeKeyRecord(message, 1));
            return 0;
        case MessageCode::MouseMove:
            dispatchPointerMove(message.x, message.y);
            return 0;
        case MessageCode::MouseLeave:
            dispatchPointerMove(-1, -1);
            return 0;
        case MessageCode::LeftButtonDown:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonLeft, 0);
            return 0;
        case MessageCode::LeftButtonUp:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonLeft, 1);
            return 0;
        case MessageCode::MiddleButtonDown:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonMiddle, 0);
            return 0;
        case MessageCode::MiddleButtonUp:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonMiddle, 1);
            return 0;
        case MessageCode::RightButtonDown:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonRight, 0);
            return 0;
        case MessageCode::RightButtonUp:
            dispatchPointerButton(message.x, message.y, DeviceEventArgs::kButtonRight, 1);
            return 0;
        // A wheel step is passed on as a button with isUp 1, so it raises a single PointerUp with
        // no PointerDown before it. Callbacks that pair the two must leave buttons 4 and 5 out.
        case MessageCode::MouseWheel:
            dispatchPointerButton(
                message.x, message.y,
                message.param1 > 0 ? DeviceEventArgs::kWheelForward : DeviceEventArgs::kWheelBackward, 1);
            return 0;
        case MessageCode::PowerBroadcast:
            handlePowerBroadcast(message.param1);
            return 0;
        case MessageCode::SessionChange:
            checkActivity(static_cast<int>(message.param1));
            return 0;
        default:
            return window_.defaultProcedure(message);
    }
}

void DeviceManager::handlePowerBroadcast(int64_t code) {
    Log::warning("WM_POWERBROADCAST 0x%x\n", static_cast<uint32_t>(code));
    // Only a suspend (or the question before it) stops drawing; a refused suspend or a
    // change of the power source must not leave the game frozen.
    if (code == kPowerQuerySuspend || code == kPowerSuspend) {
        // This runs inside windowProc(), so the two calls below enter the message loop again. Key,
        // pointer and size events can therefore reach callbacks before this method returns.
        window_.show(platform::Window::ShowMode::ForceMinimize);
        processMessages();
        processMessages();
        powerSuspend_ = true;
    } else if (code == kPowerQuerySuspendFailed) {
        // The suspend was refused, so the machine never slept and drawing simply goes on, with no
        // frame to skip.
        powerSuspend_ = false;
    } else if (code == kPowerResumeSuspend || code == kPowerResumeAutomatic) {
        powerSuspend_ = false;
        // Left for the next takeSkipDraw(), which hands it out once.
        skipDraw_ = true;
    }
}

void DeviceManager::handleInputLanguage(int64_t layout) {
    // The low 10 bits of a layout's language id are the primary language and the bits above are
    // the regional variant. 0x0409 gives 9, which is in the table, and so does 0x0809, so variants
    // need no entries of their own.
    const int primary = static_cast<int>(layout & 0x3FF);
    Log::warning("Keyboard layout primary (%d)\n", primary);
    if (std::find(std::begin(kAcceptedLanguages), std::end(kAcceptedLanguages), primary) ==
        std::end(kAcceptedLanguages)) {
        // Text comes from the system's layout on this platform; there is none to switch back to.
        Log::warning("Keyboard layout %d not available\n", primary);
    }
}

// ---------------------------------------------------------------------------------------------
// The callback registry

int32_t DeviceManager::addRecord(std::unique_ptr<CallbackRecord> record, bool atFront) {
    // Ids come from a counter that only goes up, so the id of a removed record does not come to
    // mean a newer one.
    record->id = ++nextId_;
    const int32_t id = record->id;
    // Records of events that are never raised stay out of the per-event lists.
    if (record->event >= 0 && static_cast<size_t>(record->event) < kEventSlots) {
        std::vector<CallbackRecord*>& ofEvent = recordsByEvent_[static_cast<size_t>(record->event)];
        ofEvent.insert(atFront ? ofEvent.begin() : ofEvent.end(), record.get());
    }
    // Ownership moves last, since the plain pointer for the event list had to be taken from record
    // first. Both lists insert at the same end, so records of one event stand in the same order in
    // each.
    if (atFront) {
        callbacks_.insert(callbacks_.begin(), std::move(record));
    } else {
        callbacks_.push_back(std::move(record));
    }
    return id;
}

int32_t DeviceManager::registerCallback(DeviceCallback callback, int32_t event, bool atFront) {
    auto record = std::make_unique<CallbackRecord>();
    record->function = std::move(callback);
    record->event = event;
    record->kind = kKindFunction;
    return addRecord(std::move(record), atFront);
}

// The listener is not owned, and call() uses it without a null test: it must not be null and must
// live until it is unregistered. The event number picks the one event this record gets; a listener
// that wants several registers once for each.
int32_t DeviceManager::registerListener(IListener* listener, int32_t event, bool atFront) {
    auto record = std::make_unique<CallbackRecord>();
    record->listener = listener;
    record->event = event;
    record->kind = kKindListener;
    return addRecord(std::move(record), atFront);
}

bool DeviceManager::unregisterCallback(int32_t id) {
    const auto it =
        std::find_if(callbacks_.begin(), callbacks_.end(), [id](const auto& r) { return r->id == id; });
    if (it == callbacks_.end()) {
        return false;
    }
    // retire() takes the record out of its event list and decides when it is freed. What is left
    // in callbacks_ is an empty pointer, which the erase then drops. An id that is not registered
    // changes nothing and gives false.
    retire(std::move(*it));
    callbacks_.erase(it);
    return true;
}

void DeviceManager::clearCallbacks() {
    for (auto& record : callbacks_) {
        retire(std::move(record));
    }
    callbacks_.clear();
}

// Takes a record out of use. Outside a dispatch it is freed when this method returns. During one,
// a walk may still hold its pointer, or its own function may be the one running, so it moves to
// removedRecords_ and lives until the outermost dispatch ends.
void DeviceManager::retire(std::unique_ptr<CallbackRecord> record) {
    if (record->event >= 0 && static_cast<size_t>(record->event) < kEventSlots) {
        std::vector<CallbackRecord*>& ofEvent = recordsByEvent_[static_cast<size_t>(record->event)];
        // Relies on addRecord() having used the same range test, so that a record which passes it
        // is sure to be in the list. Change both tests together.
        ofEvent.erase(std::find(ofEvent.begin(), ofEvent.end(), record.get()));
    }
    record->removed = true;
    if (dispatchDepth_ > 0) {
        removedRecords_.push_back(std::move(record));
    }
}

inline void DeviceManager::call(CallbackRecord& record, const DeviceEventArgs& args) {
    // A callback earlier in the same walk may have removed this one; its pointer is still in the
    // walk's copy, so the flag is what stops the call.
    if (record.removed) {
        return;
    }
    if (record.kind == kKindFunction) {
        // An empty function is allowed and does nothing.
        if (record.function) {
            record.function(args);
        }
        return;
    }
    IListener* listener = record.listener;
    switch (args.event) {
        case kDeviceEventPointerMove:
            listener->onPointerMove(args.x, args.y);
            break;
        case kDeviceEventPointerUp:
            listener->onPointerUp(args.x, args.y, args.button);
            break;
        case kDeviceEventPointerDown:
            listener->onPointerDown(args.x, args.y, args.button);
            break;
        case kDeviceEventApplicationInit:
            listener->onApplicationInit();
            break;
        case kDeviceEventApplicationDraw:
            listener->onApplicationDraw();
            break;
        default:
            // Keys and resizes reach plain functions only.
            break;
    }
}

inline void DeviceManager::dispatch(const DeviceEventArgs& args) {
    if (args.event < 0 || static_cast<size_t>(args.event) >= kEventSlots) {
        return;
    }
    const std::vector<CallbackRecord*>& ofEvent = recordsByEvent_[static_cast<size_t>(args.event)];
    const size_t count = ofEvent.size();
    // Events without callbacks leave here, so they touch neither the depth counter nor the list of
    // removed records.
    if (count == 0) {
        return;
    }
    // The walk takes the matching entries first: callbacks may add or remove registrations
    // (their own included) on the way. Removed entries are skipped, and their records are only
    // freed once no walk is running.
    ++dispatchDepth_;
    if (count == 1) {
        // The usual case (the game's one draw callback): the snapshot is one pointer.
        call(*ofEvent.front(), args);
    } else {
        walk(ofEvent, args);
    }
    // Dispatches nest when a callback causes another event. With a draw callback that raises a
    // resize, the depth goes to 2; the inner end brings it to 1 and frees nothing, and the outer
    // end brings it to 0 and frees what both removed.
    if (--dispatchDepth_ == 0 && !removedRecords_.empty()) {
        freeRemovedRecords();
    }
}

void DeviceManager::freeRemovedRecords() {
    removedRecords_.clear();
}

void DeviceManager::walk(const std::vector<CallbackRecord*>& ofEvent, const DeviceEventArgs& args) {
    // A few entries fit without allocating.
    constexpr size_t kInline = 16;
    // The count is fixed before the first call, so callbacks registered during the walk wait for
    // the next event.
    const size_t count = ofEvent.size();
    std::array<CallbackRecord*, kInline> inlineMatches;
    std::vector<CallbackRecord*> moreMatches;
    CallbackRecord* const* matches = inlineMatches.data();
    // Up to 16 pointers are copied to the stack and a list of 17 or more goes to a vector. Either
    // way matches points to a copy, because a callback that registers or unregisters would make
    // pointers into ofEvent itself invalid.
    if (count <= kInline) {
        std::copy(ofEvent.begin(), ofEvent.end(), inlineMatches.begin());
    } else {
        moreMatches = ofEvent;
        matches = moreMatches.data();
    }
    for (size_t i = 0; i < count; ++i) {
        call(*matches[i], args);
    }
}

void DeviceManager::dispatchKey(const KeyRecord& key) {
    // Only the press acts, not the release. The key goes on to the callbacks afterwards, so F12
    // should not be given another meaning there without care.
    if (key.isUp == 0 && key.keyCode == platform::VirtualKeys::F12 && renderer_) {
        renderer_->saveScreenshot(
            format("screenshot_%d.jpg", static_cast<long long>(std::time(nullptr))).c_str());
    }
    // Alt with Return switches full screen. The flag must change before the reset, since
    // setFullScreen() by itself sets only the flag and, on leaving, the desktop mode. A refused
    // switch still resets the device.
    if (key.isUp == 0 && key.keyCode == platform::VirtualKeys::Return && key.alt != 0) {
        setFullScreen(!fullScreen_);
        if (renderer_) {
            renderer_->resetDevice();
        }
    }
    DeviceEventArgs args;
    args.event = kDeviceEventKey;
    args.key = key;
    dispatch(args);
}

void DeviceManager::dispatchPointerMove(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    DeviceEventArgs args;
    args.event = kDeviceEventPointerMove;
    args.x = x;
    args.y = y;
    dispatch(args);
}

// Keeps the left button's state for later queries: 1 after a release, 0 after a press. It is
// stored before the dispatch, so callbacks already find the new state.
void DeviceManager::dispatchPointerButton(int32_t x, int32_t y, int32_t button, int32_t isUp) {
    if (button == DeviceEventArgs::kButtonLeft) {
        leftButtonUp_ = isUp;
    }
    DeviceEventArgs args;
    args.event = isUp != 0 ? kDeviceEventPointerUp : kDeviceEventPointerDown;
    args.x = x;
    args.y = y;
    args.button = button;
    dispatch(args);
}

void DeviceManager::dispatchInit() {
    DeviceEventArgs args;
    args.event = kDeviceEventApplicationInit;
    dispatch(args);
}

void DeviceManager::dispatchDraw() {
    DeviceEventArgs args;
    args.event = kDeviceEventApplicationDraw;
    dispatch(args);
}

void DeviceManager::dispatchResize(int32_t width, int32_t height) {
    DeviceEventArgs args;
    args.event = kDeviceEventResize;
    args.width = width;
    args.height = height;
    dispatch(args);
}

// Duplicates are not filtered: a listener added twice is told twice, and each removal takes out
// one entry. The list does not own its listeners, so they must be removed before they are
// destroyed.
void DeviceManager::addDeviceMessageListener(DeviceMessageListener* listener) {
    messageListeners_.push_back(listener);
}

void DeviceManager::removeDeviceMessageListener(DeviceMessageListener* listener) {
    const auto it = std::find(messageListeners_.begin(), messageListeners_.end(), listener);
    if (it != messageListeners_.end()) {
        messageListeners_.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Display modes, full screen, cursors and machine queries

bool DeviceManager::updateWindowSize(int& width, int& height) {
    // This size is taken as it is, without building the mode list or asking the display.
    if (width == 800 && height == 600) {
        windowWidth_ = width;
        windowHeight_ = height;
        return true;
    }
    modes_.rebuild(display());
    const int nativeWidth = getScreenWidth();
    const int nativeHeight = getScreenHeight();
    Log::warning("updateWindowSize resolution native %ix%i and current %ix%i\n", nativeWidth, nativeHeight,
                 width, height);
    DisplayModes::Mode chosen;
    // The size asked for is not passed on: the choice depends on the mode list, the full screen
    // flag and the native size. The result is written back to the caller's variables and to the
    // members, which therefore agree after a true.
    if (modes_.choose(fullScreen_, nativeWidth, nativeHeight, chosen)) {
        width = chosen.width;
        height = chosen.height;
        windowWidth_ = width;
        windowHeight_ = height;
        return true;
    }
    // The window is hidden while the message is up, and processMessages() lets that take effect
    // first. Full screen without a usable mode ends the process; in a window the method returns
    // false and leaves all sizes as they were.
    window_.show(platform::Window::ShowMode::Hide);
    processMessages();
    if (fullScreen_) {
        platform::MessageBox::show(nullptr, text("screen_resolution"), u"",
                                   platform::MessageBox::Icon::Warning);
        ProcessEnd::now(0);
    }
    platform::MessageBox::show(nullptr, text("screen_position"), u"", platform::MessageBox::Icon::Warning);
    window_.show(platform::Window::ShowMode::Show);
    processMessages();
    return false;
}

// The locals serve only as arguments that can be written to; the overload stores a chosen size in
// the members itself.
bool DeviceManager::updateWindowSize() {
    int width = windowWidth_;
    int height = windowHeight_;
    return updateWindowSize(width, height);
}

void DeviceManager::setFullScreen(bool fullScreen) {
    const int screenWidth = getScreenWidth();
    const int screenHeight = getScreenHeight();
    // Full screen needs a screen that is wider than high. On 1080x1920, or when the size reads as
    // 0, a request for it is turned into windowed mode without an error.
    if (!(screenHeight > 0 && screenWidth > screenHeight)) {
        fullScreen = false;
    }
    // The desktop mode is restored only on the step from full screen to window, and to the size
    // that Init() recorded. Entering full screen changes no mode here.
    if (!fullScreen && fullScreen_) {
        Log::warning("Restore original screen width and height %ix%i\n", desktopWidth_, desktopHeight_);
        display().changeMode(desktopWidth_, desktopHeight_);
    }
    fullScreen_ = fullScreen;
}

void DeviceManager::setWidth(int width) {
    Log::warning("DeviceManager::setWidth() Width can not be switched after application initialization\n");
}

void DeviceManager::setHeight(int height) {
    Log::warning("DeviceManager::setHeight() Height can not be switched after application initialization\n");
}

void DeviceManager::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

// Lists the display adapters, keeps one record for each pair of vendor and device, and stores in
// primaryGpu_ the record whose name matches the monitor at the window's position. Without a match
// primaryGpu_ stays as it was, and the result is true in either case.
bool DeviceManager::getGpuInfo() {
    std::vector<GpuRecord> records;
    platform::DisplayDevice device;
    for (int index = 0; display().device(index, device); ++index) {
        if ((device.flags & platform::DisplayDevice::kMirroringDriver) != 0) {
            continue;
        }
        GpuRecord record;
        // Cut to 31 characters; this shortened name is what is compared with the monitor's name
        // below.
        record.name = device.name.substr(0, 31);
        // Reads four hex digits at a fixed place in the id. In "PCI\VEN_1234&DEV_5678" the vendor
        // digits start at 8 and the device digits at 17, giving 0x1234 and 0x5678. An id that is
        // too short, or a character that is not a hex digit, gives false.
        auto hexAt = [&device](size_t at, uint32_t& out) {
            if (device.id.size() < at + 4) {
                return false;
            }
            char* end = nullptr;
            const std::string digits = device.id.substr(at, 4);
            out = static_cast<uint32_t>(std::strtoul(digits.c_str(), &end, 16));
            return end == digits.c_str() + 4;
        };
        if (!hexAt(8, record.vendorId)) {
            Log::error("DeviceManager::getGpuInfo() Can't determine GPU vendor ID\n");
            // hexAt() may have stored a partly read number before it failed, so the field is
            // cleared again.
            record.vendorId = 0;
        }
        if (!hexAt(17, record.deviceId)) {
            Log::error("DeviceManager::getGpuInfo() Can't determine GPU device ID\n");
            record.deviceId = 0;
        }
        const bool seen = std::any_of(records.begin(), records.end(), [&record](const GpuRecord& r) {
            return r.vendorId == record.vendorId && r.deviceId == record.deviceId;
        });
        if (!seen) {
            records.push_back(record);
        }
    }
    platform::MonitorInfo monitor;
    if (display().monitorInfo(display().monitorFromPoint(windowX_, windowY_), monitor)) {
        for (const GpuRecord& record : records) {
            if (record.name == monitor.deviceName) {
                primaryGpu_ = record;
            }
        }
    }
    return true;
}

// The larger side is always divided by the smaller, so 800x600 and 600x800 both give 1.333. A side
// of 0 gives 0 instead of a division by zero.
float DeviceManager::getAspectRatio() const {
    const int larger = std::max(windowWidth_, windowHeight_);
    const int smaller = std::min(windowWidth_, windowHeight_);
    return smaller > 0 ? static_cast<float>(larger) / static_cast<float>(smaller) : 0.0f;
}

std::unique_ptr<platform::Cursor> DeviceManager::loadCursor(const std::string& fileName) {
    return platform::Cursor::load(fileName, kCursorSize);
}

void DeviceManager::setCursor(platform::Cursor* cursor) {
    // With system cursors on, the argument only selects a shape: the game's own cursor becomes the
    // arrow and any other becomes the hand. currentCursor_ is left alone, so a later SetCursor
    // message puts back the arrow stored by setSystemCursor().
    if (systemCursor_) {
        platform::Cursor::set(platform::Cursor::system(cursor == customCursor_.get()
                                                           ? platform::Cursor::System::Arrow
                                                           : platform::Cursor::System::Hand));
        return;
    }
    currentCursor_ = cursor;
    platform::Cursor::set(cursor);
    window_.setClassCursor(cursor);
    platform::Message message;
    message.code = platform::MessageCode::SetCursor;
    window_.dispatch(message);
}

// The order of flag and call matters in both branches. setCursor() returns early while the flag is
// set, so the arrow has to be stored before it goes up, and the game's cursor can be stored only
// after it comes down.
void DeviceManager::setSystemCursor(bool systemCursor) {
    if (systemCursor) {
        setCursor(platform::Cursor::system(platform::Cursor::System::Arrow));
        systemCursor_ = true;
    } else {
        systemCursor_ = false;
        setCursor(customCursor_.get());
    }
}

bool DeviceManager::isCursorInWindow() const {
    int x = 0;
    int y = 0;
    if (!window_.isOpen() || !platform::Cursor::screenPosition(x, y)) {
        return false;
    }
    const platform::Window::Rect rect = window_.windowRect();
    // Both edges are left out: a pointer exactly on the border of the window's outer rectangle
    // counts as outside.
    return x > rect.left && x < rect.right && y > rect.top && y < rect.bottom;
}

// Megabytes rounded up to a multiple of 16, which hides small amounts held back by the machine.
// 8100 MB becomes 8115 after the addition and division, and clearing the low four bits gives 8112;
// exactly 8192 stays 8192.
uint32_t DeviceManager::getTotalMemory() const {
    constexpr uint64_t kMegabyte = 1024 * 1024;
    const uint64_t megabytes = (platform::Machine::totalPhysicalMemory() + 16 * kMegabyte - 1) / kMegabyte;
    return static_cast<uint32_t>(megabytes & ~uint64_t{15});
}

std::string DeviceManager::getUserName() const {
    return platform::Machine::userName(128);
}

int DeviceManager::getScreenWidth() const {
    return display().screenWidth();
}

int DeviceManager::getScreenHeight() const {
    return display().screenHeight();
}

platform::Window::Rect DeviceManager::desktopRect() {
    platform::MonitorInfo monitor;
    // Monitor 0 gives the rectangle; if it cannot be read, the whole screen with its corner at 0,
    // 0 is used.
    if (display().monitorInfo(0, monitor)) {
        return {monitor.left, monitor.top, monitor.right, monitor.bottom};
    }
    return {0, 0, getScreenWidth(), getScreenHeight()};
}

// ---------------------------------------------------------------------------------------------
// What the renderer asks of its host

void DeviceManager::fitWindow(int width, int height, bool fullScreen) {
    if (!window_.isOpen()) {
        return;
    }
    // The size and the border style are set at the origin, and the final place follows below. In
    // full screen that place is the origin again.
    window_.setPosition(0, 0);
    window_.setClientSize(width, height);
    window_.setPopupStyle(fullScreen);
    int left = 0;
    int top = 0;
    if (!fullScreen) {
        const platform::Window::Rect desktop = desktopRect();
        left = desktop.left + ((desktop.right - desktop.left) - width) / 2;
        top = desktop.top + ((desktop.bottom - desktop.top) - height) / 2;
        // A window higher than the desktop would begin above the screen. On a desktop of 768 lines
        // a height of 900 gives (768 - 900) / 2 = -66, and 32 is used instead. left has no such
        // limit.
        if (top < 0) {
            top = 32;
        }
    }
    windowX_ = left;
    windowY_ = top;
    window_.setPosition(left, top);
    window_.show(platform::Window::ShowMode::Show);
    window_.validate();
}

// Reading clears the flag, so one resume makes one caller skip one draw. Call it once for each
// frame and keep the result.
bool DeviceManager::takeSkipDraw() {
    const bool skip = skipDraw_;
    skipDraw_ = false;
    return skip;
}

void* DeviceManager::getNativeWindow() const {
    return window_.nativeWindow();
}

// Enabled unless a test function has been set that says otherwise.
bool DeviceManager::isShaderFeatureEnabled() {
    return shaderFeatureTest_ ? shaderFeatureTest_() : true;
}

}  // namespace tesk

namespace tesk {

// Takes ownership and destroys the renderer held before. Init() replaces it again when the type is
// Direct3D 9, so a renderer set beforehand survives only with another type.
void DeviceManager::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
}

}  // namespace tesk
