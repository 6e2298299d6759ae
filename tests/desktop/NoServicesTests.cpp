// The services on a desktop with a display and buses but no service on them:
// everything degrades to its quiet default and says why once in the log.

#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/SafetyNetPlan.h"
#include "TestSupport/RecordingLogSink.h"

#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using testing::waitUntil;

long linesStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

TEST(NoServicesTest, TheMonitorKeepsItsDefaultsAndSaysEachMissingServiceOnce) {
    PlatformLog::forgetWhatWasSaid();
    bramlo::testing::ScopedLogRecording log;
    DesktopAppearance appearance;
    SystemMonitor monitor(appearance);
    ASSERT_TRUE(waitUntil([&] { return appearance.isSettled(); }));
    // The Focus read is answered (with an error) in its own time.
    ASSERT_TRUE(waitUntil([&] { return log.sink->lines.size() >= 4; })) << ::testing::PrintToString(log.sink->lines);
    DesktopAppearance secondAppearance;
    SystemMonitor second(secondAppearance);
    ASSERT_TRUE(waitUntil([&] { return secondAppearance.isSettled(); }));
    testing::spin(200); // room for the second monitor to say anything again

    for (const SystemMonitor* m : {&monitor, &second}) {
        EXPECT_FALSE(m->isScreenLocked());
        EXPECT_FALSE(m->focusStatusKnown());
        EXPECT_FALSE(m->systemFocusActive());
        EXPECT_FALSE(m->reduceMotion());
    }
    EXPECT_FALSE(appearance.prefersDark());
    // Idle time still comes from the X server, which is there.
    EXPECT_GE(monitor.idleSeconds(), 0.0);

    const std::vector<std::string>& lines = log.sink->lines;
    SCOPED_TRACE(::testing::PrintToString(lines));
    EXPECT_EQ(linesStartingWith(lines, "app info: logind isn't running; sleep and wake won't be seen"), 1);
    EXPECT_EQ(linesStartingWith(lines, "app info: neither logind nor a screen saver tells the screen lock"), 1);
    EXPECT_EQ(linesStartingWith(lines, "app info: no desktop portal settings ("), 1);
    EXPECT_EQ(linesStartingWith(lines, "app info: the notification server doesn't tell do-not-disturb"), 1);
    EXPECT_EQ(lines.size(), 4u);
}

TEST(NoServicesTest, TheNotificationServiceDegradesQuietly) {
    PlatformLog::forgetWhatWasSaid();
    bramlo::testing::ScopedLogRecording log;
    NotificationService service(
        {.enabled = true, .notifyProgram = "/nonexistent/bramlo-notify", .requestFolder = {}, .answerFolder = {}});
    service.refreshAuthorization();
    ASSERT_TRUE(
        waitUntil([&] { return service.authorization() != NotificationService::Authorization::notDetermined; }));
    EXPECT_EQ(service.authorization(), NotificationService::Authorization::denied);

    const Reminder reminder(Uuid::random(), "Call Ana", std::nullopt, Date::now(), TimeZone::utc(), RepeatRule::none,
                            false, Date::now());
    service.notify(reminder, false);
    service.notify(reminder, true);
    const Uuid id = Uuid::random();
    service.replacePending(
        {{SafetyNetPlan::identifier(id), id, Date::now() + 0.1, "Soon", "b", false},
         {SafetyNetPlan::identifier(Uuid::random()), Uuid::random(), Date::now() + 3600, "Later", "b", false}});
    // The due one tries, finds no server, and fails as quietly as the immediate ones.
    ASSERT_TRUE(waitUntil([&] { return service.inProcessPendingCount() == 1; }));
    // The server's absence is known once the bus answers the last try.
    ASSERT_TRUE(waitUntil([&] { return log.sink->lines.size() >= 4; })) << ::testing::PrintToString(log.sink->lines);
    testing::spin(300); // room for anything said twice

    const std::vector<std::string>& lines = log.sink->lines;
    SCOPED_TRACE(::testing::PrintToString(lines));
    EXPECT_EQ(linesStartingWith(lines, "reminders info: System notification (passive: false)"), 1);
    EXPECT_EQ(linesStartingWith(lines, "reminders info: System notification (passive: true)"), 1);
    EXPECT_EQ(linesStartingWith(lines, "reminders info: no notification server took a reminder: "), 1);
    EXPECT_EQ(linesStartingWith(lines, "reminders info: no systemd user manager; pending notifications last only "
                                       "while Bramlo runs"),
              1);
    EXPECT_EQ(lines.size(), 4u);
    // The user's text never reaches the log.
    for (const std::string& line : lines) EXPECT_EQ(line.find("Call Ana"), std::string::npos) << line;
}

// A notification server that comes onto the bus while the program runs, on a
// connection of its own; it only says what it can do.
class LateServer : public QDBusVirtualObject {
public:
    explicit LateServer(QDBusConnection bus) : bus_(std::move(bus)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.member() != "GetCapabilities") return false;
        bus_.send(message.createReply(QVariantList{QStringList{"body", "actions"}}));
        return true;
    }

private:
    QDBusConnection bus_;
};

TEST(NoServicesTest, EachRefreshAsksAgainSoAServerStartedLaterIsFound) {
    NotificationService service(
        {.enabled = true, .notifyProgram = "/nonexistent/bramlo-notify", .requestFolder = {}, .answerFolder = {}});
    bool answered = false;
    service.refreshAuthorization([&] { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(service.authorization(), NotificationService::Authorization::denied);

    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "late-server");
    LateServer server(bus);
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/Notifications", &server));
    ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
    answered = false;
    service.requestAuthorization([&] { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(service.authorization(), NotificationService::Authorization::authorized);

    bus.unregisterService("org.freedesktop.Notifications");
    bus.unregisterObject("/org/freedesktop/Notifications");
    QDBusConnection::disconnectFromBus("late-server");
}

} // namespace
} // namespace bramlo
