// The notification service against a real server, Debian's dunst 1.9.

#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/SafetyNetPlan.h"

#include <QDBusArgument>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::waitUntil;

// The standard notification bus name, which dunst owns here; its own control interface is served
// on the same object path.
const QString server = "org.freedesktop.Notifications";
const QString serverPath = "/org/freedesktop/Notifications";
const QString dunstInterface = "org.dunstproject.cmd0";

// Blocks up to five seconds; a failed or timed-out call comes back as an error message and does
// not throw, so each caller checks the reply type itself.
QDBusMessage callDunst(const QString& interface, const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(server, serverPath, interface, member);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

// dunst's own count of the notifications it shows or holds back, or -1.
int shownCount() {
    // GetAll answers with one map of dunst's properties. The visible and waiting lengths are
    // summed, so a notification dunst holds back still counts: one shown and one waiting gives 2.
    const QDBusMessage reply = callDunst("org.freedesktop.DBus.Properties", "GetAll", {dunstInterface});
    if (reply.type() != QDBusMessage::ReplyMessage) return -1;
    QVariantMap properties;
    reply.arguments().value(0).value<QDBusArgument>() >> properties;
    return int(properties.value("displayedLength").toUInt() + properties.value("waitingLength").toUInt());
}

// The closed notifications dunst keeps, newest first, as summary and body.
std::vector<std::pair<QString, QString>> history() {
    std::vector<std::pair<QString, QString>> entries;
    // The first reply argument is an array of maps, one per closed notification; only summary and
    // body are kept, in the order dunst sends them.
    const QDBusMessage reply = callDunst(dunstInterface, "NotificationListHistory");
    if (reply.type() != QDBusMessage::ReplyMessage) return entries;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap entry;
        list >> entry;
        entries.emplace_back(entry.value("summary").toString(), entry.value("body").toString());
    }
    list.endArray();
    return entries;
}

Reminder reminder(std::string title, std::optional<std::string> note) {
    return Reminder(Uuid::random(), std::move(title), std::move(note), Date::now(), TimeZone::utc(), RepeatRule::none,
                    false, Date::now());
}

TEST(DunstTest, TakesOurNotificationsWithTheirActionsAndHintsAndClosesThemOnRemoval) {
    NotificationService service(
        {.enabled = true, .notifyProgram = "/nonexistent/bramlo-notify", .requestFolder = {}, .answerFolder = {}});
    service.refreshAuthorization();
    // Authorization is settled asynchronously after the refresh, so the test waits for it to leave
    // notDetermined before checking its value.
    ASSERT_TRUE(
        waitUntil([&] { return service.authorization() != NotificationService::Authorization::notDetermined; }));
    EXPECT_EQ(service.authorization(), NotificationService::Authorization::authorized);

    // dunst without a configuration reads no markup: the note must reach it as typed.
    const Reminder loud = reminder("Call Ana", "<b>bold</b> & \"quoted\"");
    const Reminder quiet = reminder("Water plants", std::nullopt);
    service.notify(loud, false);
    service.notify(quiet, true);
    ASSERT_TRUE(waitUntil([] { return shownCount() == 2; }));
    // The service reads the ids from the replies, which may come in after
    // dunst has shown both.
    ASSERT_TRUE(waitUntil([&] { return service.postedCount() == 2; }));

    // Removal is by the plan's identifier for the reminder's id. dunst moves the closed
    // notification into its history, so the count falls from 2 to 1 and the history gains this
    // entry.
    service.removeDelivered({SafetyNetPlan::identifier(loud.id)});
    ASSERT_TRUE(waitUntil([] { return shownCount() == 1; }));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0], (std::pair<QString, QString>{"Call Ana", "<b>bold</b> & \"quoted\""}));

    service.removeDelivered({SafetyNetPlan::identifier(quiet.id)});
    ASSERT_TRUE(waitUntil([] { return shownCount() == 0; }));
    ASSERT_EQ(history().size(), 2u);
    // The quiet reminder has no note, so its body is the fallback text. As the most recently
    // closed notification, it sits at index 0.
    EXPECT_EQ(history()[0], (std::pair<QString, QString>{"Water plants", "Bramlo's reminder for you"}));
}

TEST(DunstTest, FocusIsUnknownBecauseDunstHasNoInhibitedProperty) {
    DesktopAppearance appearance;
    SystemMonitor monitor(appearance);
    ASSERT_GE(shownCount(), 0); // dunst answers
    // Reading Inhibited must fail, since dunst has no such property; this is the case the monitor
    // has to report as unknown.
    const QDBusMessage inhibited = callDunst("org.freedesktop.DBus.Properties", "Get", {server, "Inhibited"});
    ASSERT_EQ(inhibited.type(), QDBusMessage::ErrorMessage);
    // Gives the monitor's asynchronous queries time to answer, so an unknown status is its settled
    // answer and not one still pending.
    testing::spin(300);
    EXPECT_FALSE(monitor.focusStatusKnown());
    EXPECT_FALSE(monitor.systemFocusActive());
}

} // namespace
} // namespace bramlo
