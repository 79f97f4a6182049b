// The game's window on a private X server, sized from outside as xdotool or a window manager that
// ignores the size hints does: it takes back the size the game chose, so the picture never shows
// only a corner. The window runs in a child process of its own, on the X11 video driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "support/PrivateXServer.h"

namespace platform {
namespace {

constexpr int kChosenWidth = 320;
constexpr int kChosenHeight = 240;

// 0 when the window came back to its size after each change from outside. The X server ends
// with the function: it holds the death test's output pipe open while it lives.
int sizeTheWindowFromOutside() {
    tesk::test::PrivateXServer server;
    if (!server.running()) {
        std::fprintf(stderr, "the X server did not start\n");
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Window window;
    MessageQueue queue;
    if (!window.create("size", 0, 0, kChosenWidth, kChosenHeight, false, true,
                       [&window](const Message& message) { return window.defaultProcedure(message); })) {
        std::fprintf(stderr, "no window on the X server\n");
        return 3;
    }
    queue.attach(&window);
    const PrivateXServer::WindowId id = server.findWindow(Video::kWindowClass);
    if (id == 0) {
        std::fprintf(stderr, "the window is not on the X server\n");
        return 4;
    }
    const int sizes[][2] = {{200, 150}, {640, 480}};
    for (const auto& size : sizes) {
        server.resizeWindow(id, size[0], size[1]);
        int width = 0;
        int height = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            Message message;
            while (queue.peek(message)) {
                if (message.code == MessageCode::Paint) {
                    window.validate();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            server.sync();
            server.windowSize(id, width, height);
        } while ((width != kChosenWidth || height != kChosenHeight) &&
                 std::chrono::steady_clock::now() < giveUp);
        if (width != kChosenWidth || height != kChosenHeight) {
            std::fprintf(stderr, "sized to %dx%d from outside, the window stayed %dx%d\n", size[0], size[1],
                         width, height);
            return 1;
        }
    }
    return 0;
}

TEST(WindowSizeDeathTest, AWindowSizedFromOutsideTakesBackItsSize) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(sizeTheWindowFromOutside()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
