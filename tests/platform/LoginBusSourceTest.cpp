// The login manager's signals on the system bus: tried for real where a bus exists, and quiet
// (one line) where there is none.
#include "platform/LoginBusSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/CapturedLog.h"

namespace platform {
namespace {

// The variable overrides the usual bus address, so pointing it at a socket that does not exist
// gives the same failure on a machine that does have a bus.
TEST(LoginBusSourceTest, WithoutASystemBusThereIsNoSourceAndOneLine) {
    const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string kept = old != nullptr ? old : "";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
    tesk::test::CapturedLog log;
    EXPECT_EQ(LoginBusSource::open(), nullptr);
    old != nullptr ? setenv("DBUS_SYSTEM_BUS_ADDRESS", kept.c_str(), 1) : unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // The line must appear exactly once, and as neither warning nor error, since a machine without
    // a system bus is a normal case.
    EXPECT_EQ(1u, log.count("LoginBusSource::open() Session lock and sleep are not watched: no system bus"))
        << log.entries();
    EXPECT_EQ(std::string::npos, log.entries().find("class=\"warning\"")) << log.entries();
    EXPECT_EQ(std::string::npos, log.entries().find("class=\"error\"")) << log.entries();
}

TEST(LoginBusSourceTest, TheRealBusIsPolledWithoutBlocking) {
    tesk::test::CapturedLog log;
    std::unique_ptr<SessionSource> source = LoginBusSource::open();
    if (source == nullptr) {
        GTEST_SKIP() << "no system bus with a login session here: " << log.entries();
    }
    const auto start = std::chrono::steady_clock::now();
    SessionSignal signal;
    // A hundred polls within one second leave about 10 ms for each, so a poll that waited for a
    // signal to arrive would soon break the limit.
    for (int i = 0; i < 100; ++i) {
        source->poll(signal);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace platform
