/*
 * Tests SystemMonitor and DesktopAppearance against fake services on D-Bus: a fake logind on the
 * system bus that logs events, keeps inhibitors and holds the lock state, plus a fake portal and a
 * fake notification server on the session bus. Each test builds its own monitor through the
 * fixture, which gives it a 20 ms away poll and an idle time the test sets through a shared
 * pointer. Tests hang lambdas on the monitor's callbacks to count or record calls, then drive the
 * fakes through their control interfaces. They use waitUntil to let the event loop deliver the
 * results.
 */
#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/SystemMonitor.h"
#include "Platform/linux/WallClockWatch.h"
#include "TestSupport/ScopedTimeZone.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace bramlo {
namespace {

using testing::control;
using testing::controlJson;
using testing::waitUntil;

// The well-known logind name, which the fake owns; its test-only methods sit under the control
// interface below.
const QString logind = "org.freedesktop.login1";
const QString logindControl = "org.bramlo.FakeLogind";

// The fake's log of what it saw, in order, taken from the first value of the reply.
QStringList logindEvents() {
    return control(QDBusConnection::systemBus(), logind, logindControl, "Events").value(0).toStringList();
}

void setLocked(bool locked) { control(QDBusConnection::systemBus(), logind, logindControl, "SetLocked", {locked}); }

// Idle time the test sets; counts how often it was read.
class SetIdleTime : public IdleTime {
public:
    // The pointers are shared with the fixture, so a test can change the idle time after the
    // monitor owns this object.
    explicit SetIdleTime(std::shared_ptr<double> idle, std::shared_ptr<std::atomic<int>> reads)
        : idle_(std::move(idle)), reads_(std::move(reads)) {}
    // Counts the read before answering, and always has an answer, so the monitor never sees the
    // idle time as unknown here.
    std::optional<double> seconds() override {
        ++*reads_;
        return *idle_;
    }

private:
    std::shared_ptr<double> idle_;
    std::shared_ptr<std::atomic<int>> reads_;
};

class SystemMonitorTest : public ::testing::Test {
protected:
    // Each call builds a new monitor, but all of them share the fixture's appearance, idle value
    // and read counter.
    std::unique_ptr<SystemMonitor> makeMonitor(std::string localtimePath = "/etc/localtime") {
        SystemMonitor::Options options;
        options.localtimePath = std::move(localtimePath);
        // Short enough that a test sees several poll ticks within a wait.
        options.awayPollInterval = std::chrono::milliseconds(20);
        options.idleTime = std::make_unique<SetIdleTime>(idle, idleReads);
        return std::make_unique<SystemMonitor>(appearance, std::move(options));
    }

    DesktopAppearance appearance;
    std::shared_ptr<double> idle = std::make_shared<double>(0.0);
    std::shared_ptr<std::atomic<int>> idleReads = std::make_shared<std::atomic<int>>(0);
};

TEST_F(SystemMonitorTest, SleepWorkFinishesBeforeTheDelayLockIsReleasedAndWakeTakesANewOne) {
    auto monitor = makeMonitor();
    QStringList seenDuringSleepWork;
    int wakes = 0;
    // Taken while the sleep work runs, so it shows whether the delay lock was still held at that
    // moment.
    monitor->onWillSleep = [&] { seenDuringSleepWork = logindEvents(); };
    monitor->onDidWake = [&] { ++wakes; };

    control(QDBusConnection::systemBus(), logind, logindControl, "PrepareForSleep", {true});
    ASSERT_TRUE(waitUntil([&] { return logindEvents().contains("released Bramlo"); }));
    // "released Bramlo" is absent here: the lock is given back only after onWillSleep returns.
    EXPECT_EQ(seenDuringSleepWork, (QStringList{"inhibit Bramlo sleep delay", "sleep true"}));

    control(QDBusConnection::systemBus(), logind, logindControl, "PrepareForSleep", {false});
    ASSERT_TRUE(waitUntil([&] { return wakes == 1; }));
    // On waking, the monitor takes a fresh delay lock, ready for the next sleep.
    EXPECT_EQ(logindEvents(), (QStringList{"inhibit Bramlo sleep delay", "sleep true", "released Bramlo", "sleep false",
                                           "inhibit Bramlo sleep delay"}));
    const QJsonArray inhibitors =
        controlJson(QDBusConnection::systemBus(), logind, logindControl, "Inhibitors").array();
    // The first inhibitor is the released one; the second, taken on wake, must be live and of
    // sleep/delay kind.
    ASSERT_EQ(inhibitors.size(), 2);
    EXPECT_FALSE(inhibitors[1].toObject()["released"].toBool());
    EXPECT_EQ(inhibitors[1].toObject()["what"].toString(), "sleep");
    EXPECT_EQ(inhibitors[1].toObject()["mode"].toString(), "delay");
}

TEST_F(SystemMonitorTest, LockIsSilentAndUnlockBringsTheUserBack) {
    auto monitor = makeMonitor();
    int backs = 0;
    monitor->onUserBack = [&] { ++backs; };
    EXPECT_FALSE(monitor->isScreenLocked());

    setLocked(true);
    ASSERT_TRUE(waitUntil([&] { return monitor->isScreenLocked(); }));
    // Locking alone reports nothing; only the unlock brings the user back.
    EXPECT_EQ(backs, 0);

    setLocked(false);
    ASSERT_TRUE(waitUntil([&] { return backs == 1; }));
    EXPECT_FALSE(monitor->isScreenLocked());
}

TEST_F(SystemMonitorTest, AProgramStartedOnALockedScreenKnowsItIsLocked) {
    setLocked(true);
    auto monitor = makeMonitor();
    // The lock state is read when the monitor is built, not only from later changes.
    EXPECT_TRUE(monitor->isScreenLocked());
}

TEST_F(SystemMonitorTest, AwayPollReportsTheUserBackOnlyAfterInputWithinThirtySeconds) {
    struct Case {
        double idle;
        bool back;
    };
    // 30 seconds is the bound and is not included: 29.999 counts as back, 30.0 does not.
    for (const Case& c :
         {Case{0.0, true}, Case{29.0, true}, Case{29.999, true}, Case{30.0, false}, Case{120.0, false}}) {
        SCOPED_TRACE(c.idle);
        auto monitor = makeMonitor();
        int backs = 0;
        monitor->onUserBack = [&] { ++backs; };
        *idle = c.idle;
        *idleReads = 0;
        monitor->setWaitingForUser(true);
        // Three reads mean at least three ticks; a user who is back must be reported on at least
        // two of them.
        ASSERT_TRUE(waitUntil([&] { return *idleReads >= 3; }));
        if (c.back) EXPECT_GE(backs, 2);
        else EXPECT_EQ(backs, 0);
    }
}

TEST_F(SystemMonitorTest, AwayPollNeverReportsTheUserBackWhileLocked) {
    setLocked(true);
    auto monitor = makeMonitor();
    int backs = 0;
    monitor->onUserBack = [&] { ++backs; };
    monitor->setWaitingForUser(true);
    // The idle time here is 0, which would count as back if the screen were not locked.
    ASSERT_TRUE(waitUntil([&] { return *idleReads >= 3; }));
    EXPECT_EQ(backs, 0);
}

TEST_F(SystemMonitorTest, AwayPollStopsAndRestarts) {
    auto monitor = makeMonitor();
    int backs = 0;
    monitor->onUserBack = [&] { ++backs; };
    *idleReads = 0;
    monitor->setWaitingForUser(false); // none runs: harmless
    monitor->setWaitingForUser(true);
    // A second start while one poll runs must not add another.
    monitor->setWaitingForUser(true);
    EXPECT_TRUE(monitor->isWaitingForUser());
    ASSERT_TRUE(waitUntil([&] { return backs >= 2; }));
    // Each tick reads the idle time once and reports once: there is one poll.
    EXPECT_EQ(backs, *idleReads);
    monitor->setWaitingForUser(false);
    EXPECT_FALSE(monitor->isWaitingForUser());
    monitor->stop();
    // After stop the monitor no longer starts a poll.
    monitor->setWaitingForUser(true);
    EXPECT_FALSE(monitor->isWaitingForUser());
}

TEST_F(SystemMonitorTest, TimeZoneChangeGivesTheNewZone) {
    bramlo::testing::TemporaryFolder folder;
    const std::filesystem::path localtime = folder.path() / "localtime";
    // The zone the monitor sees at start, from a link in a private folder rather than the
    // system's.
    std::filesystem::create_symlink("/usr/share/zoneinfo/Europe/Berlin", localtime);
    // No zone comes from the environment in this scope, so the zone can come only from the link.
    const bramlo::testing::ScopedTimeZone noTZ(std::nullopt);
    auto monitor = makeMonitor(localtime.string());
    std::vector<std::string> zones;
    int clockChanges = 0;
    monitor->onTimeZoneChange = [&](const TimeZone& zone) { zones.push_back(zone.identifier()); };
    monitor->onClockChange = [&] { ++clockChanges; };

    // As timedatectl does: a new link renamed over the old one.
    std::filesystem::create_symlink("/usr/share/zoneinfo/America/New_York", folder.path() / "localtime.new");
    // The rename swaps the path for a new link, so the watch must follow the path and not the old
    // file.
    std::filesystem::rename(folder.path() / "localtime.new", localtime);
    ASSERT_TRUE(waitUntil([&] { return !zones.empty(); }));
    EXPECT_EQ(zones.back(), "America/New_York");
    // A zone change is not also reported as a clock step.
    EXPECT_EQ(clockChanges, 0);
}

TEST_F(SystemMonitorTest, AClockStepCallsOnClockChangeAndKeepsWatching) {
    auto monitor = makeMonitor();
    int clockChanges = 0;
    monitor->onClockChange = [&] { ++clockChanges; };
    ASSERT_TRUE(monitor->wallClock().isWatching());
    // Called directly in place of a real clock step, which a test can't make; each call must
    // report once and leave the watch armed.
    monitor->wallClock().handleClockSet();
    monitor->wallClock().handleClockSet();
    EXPECT_EQ(clockChanges, 2);
    EXPECT_TRUE(monitor->wallClock().isWatching());
}

TEST_F(SystemMonitorTest, ReduceMotionAndDarkPreferenceFollowThePortal) {
    auto monitor = makeMonitor();
    // Settled means the portal's first answer has arrived, so the defaults below come from it.
    ASSERT_TRUE(waitUntil([&] { return appearance.isSettled(); }));
    EXPECT_FALSE(monitor->reduceMotion());
    EXPECT_EQ(appearance.colorScheme(), DesktopAppearance::ColorScheme::noPreference);
    std::vector<bool> reduceChanges;
    monitor->onReduceMotionChange = [&](bool reduce) { reduceChanges.push_back(reduce); };

    const QString portal = "org.freedesktop.portal.Desktop";
    // Animations turned off is what the monitor reports as reduced motion.
    control(QDBusConnection::sessionBus(), portal, "org.bramlo.FakePortal", "Set",
            {"org.gnome.desktop.interface", "enable-animations", QVariant::fromValue(QDBusVariant(false))});
    control(QDBusConnection::sessionBus(), portal, "org.bramlo.FakePortal", "Set",
            {"org.freedesktop.appearance", "color-scheme", QVariant::fromValue(QDBusVariant(1u))});
    ASSERT_TRUE(waitUntil([&] { return appearance.prefersDark(); }));
    // Changing the color scheme must not raise a second reduced-motion call.
    EXPECT_EQ(reduceChanges, std::vector<bool>{true});
    EXPECT_TRUE(monitor->reduceMotion());

    // Value 2 is read as light, after 1 was read as dark.
    control(QDBusConnection::sessionBus(), portal, "org.bramlo.FakePortal", "Set",
            {"org.freedesktop.appearance", "color-scheme", QVariant::fromValue(QDBusVariant(2u))});
    ASSERT_TRUE(waitUntil([&] { return appearance.colorScheme() == DesktopAppearance::ColorScheme::light; }));
}

TEST_F(SystemMonitorTest, AppearanceReadAtStartFromThePortal) {
    const QString portal = "org.freedesktop.portal.Desktop";
    // Set before the DesktopAppearance below exists, so it can learn these values only by reading
    // them at start.
    control(QDBusConnection::sessionBus(), portal, "org.bramlo.FakePortal", "Set",
            {"org.gnome.desktop.interface", "enable-animations", QVariant::fromValue(QDBusVariant(false))});
    control(QDBusConnection::sessionBus(), portal, "org.bramlo.FakePortal", "Set",
            {"org.freedesktop.appearance", "color-scheme", QVariant::fromValue(QDBusVariant(1u))});
    DesktopAppearance fresh;
    ASSERT_TRUE(waitUntil([&] { return fresh.isSettled(); }));
    EXPECT_TRUE(fresh.reduceMotion());
    EXPECT_TRUE(fresh.prefersDark());
}

TEST_F(SystemMonitorTest, FocusFollowsTheNotificationServersInhibitedProperty) {
    const QString server = "org.freedesktop.Notifications";
    auto monitor = makeMonitor();
    // Known once the server's Inhibited property has been read; it starts false.
    ASSERT_TRUE(waitUntil([&] { return monitor->focusStatusKnown(); }));
    EXPECT_FALSE(monitor->systemFocusActive());
    control(QDBusConnection::sessionBus(), server, "org.bramlo.FakeNotifications", "SetInhibited", {true});
    ASSERT_TRUE(waitUntil([&] { return monitor->systemFocusActive(); }));
}

TEST_F(SystemMonitorTest, FocusIsUnknownWhenTheServerHasNoInhibitedProperty) {
    // After this the fake server has no Inhibited property to read.
    control(QDBusConnection::sessionBus(), "org.freedesktop.Notifications", "org.bramlo.FakeNotifications",
            "DropInhibited");
    auto monitor = makeMonitor();
    // Time for any reply to come in; the status must stay unknown and focus must stay off.
    testing::spin(200);
    EXPECT_FALSE(monitor->focusStatusKnown());
    EXPECT_FALSE(monitor->systemFocusActive());
}

TEST_F(SystemMonitorTest, AChangeOfTheScreensReachesOnScreensChangeOnce) {
    auto monitor = makeMonitor();
    int changes = 0;
    monitor->onScreensChange = [&] { ++changes; };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Xvfb can't be resized here (no RandR client), so the screen's signals
    // stand in for one change, as Qt sends them: size, work area, virtual desktop.
    const QRect geometry = screen->geometry().adjusted(0, 0, -100, -100);
    emit screen->geometryChanged(geometry);
    emit screen->availableGeometryChanged(geometry.adjusted(0, 24, 0, 0));
    // The two signals of one change reach the callback once; the spin then shows that no late
    // second call follows.
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    testing::spin(50);
    EXPECT_EQ(changes, 1);

    // A DPI change by itself counts as a change of the screens.
    emit screen->logicalDotsPerInchChanged(192);
    ASSERT_TRUE(waitUntil([&] { return changes == 2; }));

    // After stop, screen signals no longer reach the callback.
    monitor->stop();
    emit screen->geometryChanged(geometry);
    testing::spin(50);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace bramlo
