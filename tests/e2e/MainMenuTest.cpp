// The real game on a private X server: through the logos and the loading window to the main
// menu, a new player made with the mouse and the keyboard, the exit, and a second start.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "model/ProfileManager.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// The first start runs the hardware test, which takes long under a software renderer.
constexpr int kMainMenuMs = 120000;
constexpr int kStepMs = 20000;
constexpr const char* kMainMenuState = "Screen state 8";

class Driver {
public:
    Driver(Display* display, ::Window window) : display_(display), window_(window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        width_ = attributes.width;
        height_ = attributes.height;
    }

    // A click at a point given as fractions of the window.
    void click(float fx, float fy) {
        const int x = static_cast<int>(fx * width_);
        const int y = static_cast<int>(fy * height_);
        motion(x, y);
        button(x, y, ButtonPress);
        button(x, y, ButtonRelease);
        settle();
    }

    void key(KeySym symbol) {
        keyEvent(symbol, KeyPress);
        keyEvent(symbol, KeyRelease);
        settle();
    }

    // The window's pixels as a PNG file.
    bool savePng(const std::string& path) {
        XImage* image = XGetImage(display_, window_, 0, 0, width_, height_, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return false;
        }
        std::vector<uint8_t> raw;
        for (int y = 0; y < height_; ++y) {
            raw.push_back(0);
            for (int x = 0; x < width_; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                raw.push_back(static_cast<uint8_t>((p >> 16) & 0xFF));
                raw.push_back(static_cast<uint8_t>((p >> 8) & 0xFF));
                raw.push_back(static_cast<uint8_t>(p & 0xFF));
            }
        }
        XDestroyImage(image);
        uLongf size = compressBound(raw.size());
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, raw.data(), raw.size());
        packed.resize(size);
        std::ofstream out(path, std::ios::binary);
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        out.write(reinterpret_cast<const char*>(signature), 8);
        const uint8_t header[13] = {uint8_t(width_ >> 24), uint8_t(width_ >> 16), uint8_t(width_ >> 8), uint8_t(width_),
                                    uint8_t(height_ >> 24), uint8_t(height_ >> 16), uint8_t(height_ >> 8),
                                    uint8_t(height_), 8, 2, 0, 0, 0};
        chunk(out, "IHDR", header, sizeof header);
        chunk(out, "IDAT", packed.data(), packed.size());
        chunk(out, "IEND", nullptr, 0);
        return out.good();
    }

private:
    static void chunk(std::ofstream& out, const char* type, const uint8_t* data, size_t length) {
        const uint8_t size[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
        out.write(reinterpret_cast<const char*>(size), 4);
        out.write(type, 4);
        if (length > 0) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
        }
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        crc = crc32(crc, data, static_cast<uInt>(length));
        const uint8_t sum[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        out.write(reinterpret_cast<const char*>(sum), 4);
    }

    void settle() {
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    void motion(int x, int y) {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = display_;
        event.xmotion.window = window_;
        event.xmotion.root = DefaultRootWindow(display_);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.same_screen = True;
        XSendEvent(display_, window_, True, PointerMotionMask, &event);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    void button(int x, int y, int type) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display_;
        event.xbutton.window = window_;
        event.xbutton.root = DefaultRootWindow(display_);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        XSendEvent(display_, window_, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    void keyEvent(KeySym symbol, int type) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window_;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.keycode = XKeysymToKeycode(display_, symbol);
        event.xkey.same_screen = True;
        XSendEvent(display_, window_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }

    Display* display_;
    ::Window window_;
    int width_ = 0;
    int height_ = 0;
};

bool hasErrors(const std::string& log) { return log.find("class=\"error\"") != std::string::npos; }

TEST(MainMenuTest, ANewPlayerIsMadeInTheMainMenuAndTheNextStartOffersToContinue) {
    tesk::test::PrivateXServer server;
    if (server.display() == nullptr) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    const std::map<std::string, std::string> onX11{{"SDL_VIDEODRIVER", "x11"}};
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}, onX11));
    // The loading window while the start-up load runs (the hardware test keeps it up).
    ASSERT_TRUE(game.waitForLog("Screen state 7", kMainMenuMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const ::Window window = server.findWindow("TeskWnd");
    ASSERT_NE(0u, window);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(Driver(server.display(), window).savePng("screenshots/loading.png"));
    ASSERT_TRUE(game.waitForLog(kMainMenuState, kMainMenuMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Driver driver(server.display(), window);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(driver.savePng("screenshots/main_menu.png"));

    // Without a player "new_game" asks for a name; the default name is replaced by a typed one.
    driver.click(0.3203125f + 0.082f, 0.7013889f + 0.052f);
    for (int i = 0; i < 8; ++i) {
        driver.key(XK_BackSpace);
    }
    for (KeySym letter : {XK_A, XK_n, XK_n}) {
        driver.key(letter);
    }
    EXPECT_TRUE(driver.savePng("screenshots/new_player.png"));
    driver.click(0.3f + 0.4f * 0.5f, 0.3f + 0.32f * 0.8f);   // "button-player-small-create"
    driver.click(0.3f + 0.4f * 0.28f, 0.22f + 0.52f * 0.47f);  // "button-player-male"
    EXPECT_TRUE(driver.savePng("screenshots/gender.png"));
    driver.click(0.3f + 0.4f * 0.5f, 0.22f + 0.52f * 0.885f);  // "button-player-gender-ok"
    driver.click(0.22f + 0.56f * 0.5f, 0.22f + 0.52f * 0.47f);  // "button-custom-2"
    EXPECT_TRUE(driver.savePng("screenshots/outfit.png"));
    driver.click(0.22f + 0.56f * 0.5f, 0.22f + 0.52f * 0.885f);  // "button-player-custom-ok"
    ASSERT_TRUE(game.waitForLog("not started", kStepMs)) << game.log();

    driver.key(XK_Escape);
    driver.click(0.3f + 0.4f * 0.275f, 0.3f + 0.4f * 0.79f);  // "button-ok-confirmation"
    EXPECT_EQ(0, game.waitExit(kStepMs));
    const std::string log = game.log();
    EXPECT_FALSE(hasErrors(log)) << log;

    {
        vek::ProfileManager profile;
        profile.initialize(game.profileFolder());
        ASSERT_NE(nullptr, profile.getCurrentProfile()) << "lastprofile names the new player";
        EXPECT_EQ(u"ann", profile.getCurrentProfile()->name);
        EXPECT_EQ(1, profile.getCharacter()) << "a boy in the second outfit";
    }

    std::filesystem::remove(game.profileFolder() + "/game.html");
    // The second start goes through the logos quickly (no hardware test) and offers to continue.
    ASSERT_TRUE(game.start({}, onX11));
    ASSERT_TRUE(game.waitForLog(kMainMenuState, kMainMenuMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const ::Window again = server.findWindow("TeskWnd");
    Driver second(server.display(), again);
    EXPECT_TRUE(second.savePng("screenshots/main_menu_continue.png"));
    second.click(0.515625f + 0.14f, 0.7013889f + 0.052f);  // "profile"
    EXPECT_TRUE(second.savePng("screenshots/players.png"));
    second.click(0.3f + 0.4f * 0.74f, 0.12f + 0.76f * 0.91f);  // "button-player-cancel"
    second.click(0.40625f + 0.09f, 0.6875f + 0.066f);  // "continue_game"
    EXPECT_TRUE(game.waitForLog("location 1 not started", kStepMs)) << game.log();
    second.key(XK_Escape);
    second.click(0.3f + 0.4f * 0.275f, 0.3f + 0.4f * 0.79f);
    EXPECT_EQ(0, game.waitExit(kStepMs));
    EXPECT_FALSE(hasErrors(game.log())) << game.log();
}

}  // namespace
}  // namespace quorlund::test
