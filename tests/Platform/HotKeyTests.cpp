#include "Platform/linux/HotKey.h"

#include "PlatformTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bramlo {
namespace {

using Status = HotKey::Status;

TEST(HotKeyStatusTest, FailedValuesAreEqualOnlyWithEqualCodes) {
    EXPECT_EQ(Status::failed(-1), Status::failed(-1));
    EXPECT_NE(Status::failed(-1), Status::failed(10));
    EXPECT_NE(Status::active(), Status::taken());
    for (const int code : {0, 10, -1}) {
        EXPECT_NE(Status::active(), Status::failed(code));
        EXPECT_NE(Status::taken(), Status::failed(code));
    }
    EXPECT_EQ(HotKey::displayString, "Alt+Space");
}

TEST(HotKeyTest, WithoutAnX11DisplayRegistrationFails) {
    // These tests run on the offscreen platform: Qt has no X connection.
    HotKey hotKey;
    EXPECT_EQ(hotKey.status(), Status::failed(0));
    EXPECT_EQ(hotKey.registerKey(), Status::failed(HotKey::noX11Display));
    EXPECT_EQ(hotKey.status(), Status::failed(HotKey::noX11Display));
    hotKey.unregisterKey();
}

TEST(HotKeyTest, AWaylandSessionIsNotClaimedAsAGlobalShortcut) {
    const char* before = std::getenv("WAYLAND_DISPLAY");
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    // The key is then asked of the desktop portal: never of the real desktop
    // this test may run on (the desktop tests bring a fake portal).
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    HotKey hotKey;
    EXPECT_EQ(hotKey.registerKey(), Status::failed(HotKey::waylandSession));
    hotKey.unregisterKey();
    if (before) ::setenv("WAYLAND_DISPLAY", before, 1);
    else ::unsetenv("WAYLAND_DISPLAY");
    if (bus.isNull()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

} // namespace
} // namespace bramlo
