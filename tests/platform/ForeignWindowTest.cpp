// Finding and raising another program's window, on a private X server when Xvfb is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ForeignWindow.h"
#include "support/PrivateXServer.h"

namespace platform {
namespace {

// Both windows carry the same title and differ only in class, and each failed call gets one of the
// two names wrong, so a search that looked at the class or the title alone would not pass.
TEST(ForeignWindowTest, TheWindowOfThatClassAndTitleIsFoundAndRaised) {
    tesk::test::PrivateXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    const std::string title = "Quorlund – Farm";  // not only ASCII
    const auto game = server.makeWindow("TeskWnd", title);
    const auto other = server.makeWindow("Other", title);
    // The window made last lies on top, so the wanted one starts underneath and really has to move
    // for the final check to pass.
    ASSERT_EQ(other, server.topWindow());

    EXPECT_FALSE(ForeignWindow::bringToFront("TeskWnd", "Another title"));
    EXPECT_FALSE(ForeignWindow::bringToFront("Missing", title));
    EXPECT_EQ(other, server.topWindow());
    EXPECT_TRUE(ForeignWindow::bringToFront("TeskWnd", title));
    // X requests are handled asynchronously, so the test syncs before it reads the stacking order
    // again.
    server.sync();
    EXPECT_EQ(game, server.topWindow());
}

TEST(ForeignWindowTest, WithoutADisplayNothingIsFound) {
    const char* old = std::getenv("DISPLAY");
    // The text is copied because setenv may invalidate the pointer that getenv returned;
    // afterwards the pointer is only compared with null.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("DISPLAY", ":4711", 1);
    EXPECT_FALSE(ForeignWindow::bringToFront("TeskWnd", "VEK"));
    if (old != nullptr) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

}  // namespace
}  // namespace platform
