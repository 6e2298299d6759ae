// The services on a desktop that lacks the usual providers: no logind (the lock
// comes from the screen saver) and no systemd user manager (pending
// notifications are kept by the process on the wall clock).

#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/SafetyNetPlan.h"
#include "TestSupport/RecordingLogSink.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace bramlo {
namespace {

using testing::control;
using testing::controlJson;
using testing::waitUntil;

// Asks the fake screen saver, through its control interface on the session bus, to announce itself
// active or inactive, which the monitor under test reads as the screen locking or unlocking.
void setScreenSaverActive(bool active) {
    control(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver", "org.bramlo.FakeScreenSaver", "SetActive",
            {active});
}

// Every call the fake notification server has recorded so far, in arrival order, as a JSON array
// read from its control interface.
QJsonArray calls() {
    return controlJson(QDBusConnection::sessionBus(), "org.freedesktop.Notifications", "org.bramlo.FakeNotifications",
                       "Calls")
        .array();
}

// Keeps only the Notify calls, so a CloseNotification or other method never shows up as a posted
// title.
std::vector<std::string> postedTitles() {
    std::vector<std::string> titles;
    for (const QJsonValue& call : calls())
        if (call[u"method"] == "Notify") titles.push_back(call[u"summary"].toString().toStdString());
    return titles;
}

// Each call makes its own random reminder id, so requests made here never share an identifier; the
// due date is now plus `secondsAhead` seconds.
SafetyNetRequest request(const std::string& title, double secondsAhead) {
    const Uuid id = Uuid::random();
    return {SafetyNetPlan::identifier(id), id, Date::now() + secondsAhead, title, "a body", false};
}

// Counts exact matches only, which lets a test prove a log line was said once rather than at least
// once.
long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST(FallbackTest, TheScreenSaverTellsTheLockWhenLogindDoesNot) {
    DesktopAppearance appearance;
    SystemMonitor monitor(appearance);
    int backs = 0;
    monitor.onUserBack = [&] { ++backs; };
    EXPECT_FALSE(monitor.isScreenLocked());

    setScreenSaverActive(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isScreenLocked(); }));
    EXPECT_EQ(backs, 0);        // locking is silent
    setScreenSaverActive(true); // a repeated announcement changes nothing
    // Waiting for no change can't use waitUntil, so a fixed 100 ms spin gives the repeated
    // announcement time to arrive before the count is checked.
    testing::spin(100);
    EXPECT_EQ(backs, 0);

    setScreenSaverActive(false);
    // Only the unlock calls onUserBack.
    ASSERT_TRUE(waitUntil([&] { return backs == 1; }));
    EXPECT_FALSE(monitor.isScreenLocked());
    // A second "inactive" must not call onUserBack again.
    setScreenSaverActive(false);
    testing::spin(100);
    EXPECT_EQ(backs, 1);
}

// The screen saver is already active before the monitor exists, so no signal will come: the
// monitor must read the current state when it is made.
TEST(FallbackTest, AProgramStartedWhileTheScreenSaverLocksKnowsItIsLocked) {
    setScreenSaverActive(true);
    DesktopAppearance appearance;
    SystemMonitor monitor(appearance);
    EXPECT_TRUE(monitor.isScreenLocked());
}

TEST(FallbackTest, WithoutAUserManagerPendingNotificationsComeFromTheProcess) {
    bramlo::testing::ScopedLogRecording log;
    NotificationService service(
        {.enabled = true, .notifyProgram = "/nonexistent/bramlo-notify", .requestFolder = {}, .answerFolder = {}});
    // First and Second fall due after 0.2 and 0.4 s; Dropped, at 0.3 s, would fall between them;
    // Later stays pending for the whole test.
    const SafetyNetRequest first = request("First", 0.2), second = request("Second", 0.4);
    const SafetyNetRequest dropped = request("Dropped", 0.3), later = request("Later", 3600);
    service.replacePending({first, dropped, second, later});
    // Replacing the plan must cancel Dropped's in-process timer, so three are pending, not four.
    service.replacePending({first, second, later}); // the plan no longer has `dropped`
    EXPECT_EQ(service.inProcessPendingCount(), 3u);

    ASSERT_TRUE(waitUntil([] { return postedTitles().size() == 2; }));
    // The 300 ms spin runs past Dropped's due time, so a leftover timer for it would post a third
    // title.
    testing::spin(300);
    EXPECT_EQ(postedTitles(), (std::vector<std::string>{"First", "Second"}));
    // First and Second fired and were forgotten; only Later is still held.
    EXPECT_EQ(service.inProcessPendingCount(), 1u);
    service.removePending({later.identifier});
    EXPECT_EQ(service.inProcessPendingCount(), 0u);

    // Said once, however many requests it concerned.
    EXPECT_EQ(countOf(log.sink->lines,
                      "reminders info: no systemd user manager; pending notifications last only while Bramlo runs"),
              1);
}

} // namespace
} // namespace bramlo
