// Idle time on a Wayland-looking session (XDG_SESSION_TYPE=wayland) comes
// from the desktop, not from the X server, which under XWayland never sees
// input to Wayland windows: GNOME's idle monitor first, else the screen
// saver's session idle time; with neither it is unknown, and an unknown idle
// time never holds a reminder back. BRAMLO_IDLE_SCREEN_SAVER_ONLY runs
// without the GNOME fake.
#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/DesktopIdleTime.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/DeliveryPolicy.h"

#include <gtest/gtest.h>

#include <memory>

namespace bramlo {
namespace {

using testing::control;
using testing::waitUntil;

DeliveryDecision::Kind normalReminder(const SystemMonitor& monitor) {
    const DeliveryContext context{false, false, false, monitor.isScreenLocked(), monitor.idleSeconds()};
    return DeliveryPolicy::decide(false, context).kind();
}

void setScreenSaverIdle(uint milliseconds) {
    control(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver", "org.bramlo.FakeScreenSaver",
            "SetSessionIdleTime", {milliseconds});
}

class WaylandIdleTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_SESSION_TYPE", "wayland"); }
    void TearDown() override { qunsetenv("XDG_SESSION_TYPE"); }

    DesktopAppearance appearance;
};

#ifndef BRAMLO_IDLE_SCREEN_SAVER_ONLY

void setMutterIdle(qulonglong milliseconds) {
    control(QDBusConnection::sessionBus(), "org.gnome.Mutter.IdleMonitor", "org.bramlo.FakeMutterIdle", "SetIdletime",
            {QVariant::fromValue(milliseconds)});
}

TEST_F(WaylandIdleTest, GnomesIdleMonitorIsAskedFirstAndTheRuleAndTheAwayPollFollowIt) {
    setScreenSaverIdle(900'000); // a screen saver that would say otherwise is not asked
    setMutterIdle(200'000);
    SystemMonitor monitor(appearance, SystemMonitor::Options{.localtimePath = "/etc/localtime",
                                                             .awayPollInterval = std::chrono::milliseconds(20),
                                                             .idleTime = nullptr});
    ASSERT_TRUE(waitUntil([&] { return monitor.idleSeconds() >= 200; }));
    EXPECT_LT(monitor.idleSeconds(), 900);
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::queue);

    // Away: the poll doesn't call the user back; input in a Wayland window does.
    int backs = 0;
    monitor.onUserBack = [&] { ++backs; };
    monitor.setWaitingForUser(true);
    testing::spin(200);
    EXPECT_EQ(backs, 0);
    setMutterIdle(1'000);
    ASSERT_TRUE(waitUntil([&] { return backs > 0; }));
    EXPECT_LT(monitor.idleSeconds(), 30);
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::peek);
    monitor.setWaitingForUser(false);
}

#else

TEST_F(WaylandIdleTest, TheScreenSaverAnswersWhereGnomeDoesNotAndNoAnswerIsUnknown) {
    DesktopIdleTime idle(DesktopIdleTime::Timing{std::chrono::milliseconds(50), std::chrono::milliseconds(60'000)});
    // The screen saver refuses until it has a value: nothing is known.
    testing::spin(300);
    EXPECT_EQ(idle.seconds(), std::nullopt);
    EXPECT_EQ(idle.source(), std::nullopt);

    setScreenSaverIdle(150'000);
    ASSERT_TRUE(waitUntil([&] { return idle.seconds().value_or(0) >= 150; }));
    EXPECT_EQ(idle.source(), DesktopIdleTime::Source::screenSaver);

    // The service stops answering: unknown at once, not the last reading.
    control(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver", "org.bramlo.FakeScreenSaver",
            "DropSessionIdleTime");
    ASSERT_TRUE(waitUntil([&] { return !idle.seconds(); }));
}

TEST_F(WaylandIdleTest, AnUnknownIdleTimeNeverHoldsAReminderBack) {
    control(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver", "org.bramlo.FakeScreenSaver",
            "DropSessionIdleTime");
    SystemMonitor monitor(appearance, SystemMonitor::Options{.localtimePath = "/etc/localtime",
                                                             .awayPollInterval = std::chrono::milliseconds(20),
                                                             .idleTime = nullptr});
    int backs = 0;
    monitor.onUserBack = [&] { ++backs; };
    monitor.setWaitingForUser(true);
    ASSERT_TRUE(waitUntil([&] { return backs > 0; })) << "the away poll calls the user back";
    EXPECT_EQ(monitor.idleSeconds(), 0);
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::peek);
    monitor.setWaitingForUser(false);
}

#endif

} // namespace
} // namespace bramlo
