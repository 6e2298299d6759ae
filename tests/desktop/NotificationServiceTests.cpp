#include "DesktopTest.h"

#include "Platform/linux/NotificationService.h"
#include "Reminders/SafetyNetPlan.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::control;
using testing::controlJson;
using testing::waitUntil;

const QString server = "org.freedesktop.Notifications";
const QString serverControl = "org.bramlo.FakeNotifications";
const QString systemd = "org.freedesktop.systemd1";
const QString systemdControl = "org.bramlo.FakeSystemd";

QJsonArray calls() { return controlJson(QDBusConnection::sessionBus(), server, serverControl, "Calls").array(); }
QJsonObject units() { return controlJson(QDBusConnection::sessionBus(), systemd, systemdControl, "Units").object(); }

Reminder reminder(std::string title, std::optional<std::string> note) {
    return Reminder(Uuid::random(), std::move(title), std::move(note), Date::now() + 60, TimeZone::utc(),
                    RepeatRule::none, false, Date::now());
}

NotificationService::Options options() {
    return {.enabled = true, .notifyProgram = BRAMLO_NOTIFY_PROGRAM, .requestFolder = {}, .answerFolder = {}};
}

SafetyNetRequest request(const std::string& title, double secondsAhead) {
    const Uuid id = Uuid::random();
    return {SafetyNetPlan::identifier(id), id, Date::now() + secondsAhead, title, "a body", false};
}

TEST(NotificationServiceTest, PostsTheReminderWithActionsAndHints) {
    NotificationService service(options());
    service.notify(reminder("Call Ana", std::nullopt), false);
    service.notify(reminder("Water plants", "by the window"), true);
    ASSERT_TRUE(waitUntil([] { return calls().size() == 2; }));
    const QJsonObject loud = calls()[0].toObject();
    EXPECT_EQ(loud["summary"].toString(), "Call Ana");
    EXPECT_EQ(loud["body"].toString(), "Bramlo's reminder for you");
    EXPECT_EQ(loud["actions"].toArray(), (QJsonArray{"default", "Open", "BRAMLO_DONE", "Done", "BRAMLO_SNOOZE_15",
                                                     "Snooze 15 min"}));
    EXPECT_EQ(loud[u"hints"][u"urgency"][u"type"].toString().toStdString(), "y");
    EXPECT_EQ(loud[u"hints"][u"urgency"][u"value"].toInt(), 2);
    EXPECT_TRUE(loud["hints"].toObject().contains("sound-name"));
    const QJsonObject quiet = calls()[1].toObject();
    EXPECT_EQ(quiet["body"].toString(), "by the window");
    EXPECT_EQ(quiet[u"hints"][u"urgency"][u"type"].toString().toStdString(), "y");
    EXPECT_EQ(quiet[u"hints"][u"urgency"][u"value"].toInt(), 0);
    EXPECT_EQ(quiet["hints"][u"suppress-sound"].toObject(), (QJsonObject{{"type", "b"}, {"value", true}}));
    EXPECT_FALSE(quiet["hints"].toObject().contains("sound-name"));
}

TEST(NotificationServiceTest, TextIsEscapedForAServerThatReadsMarkup) {
    NotificationService service(options());
    service.notify(reminder("Tom & Jerry", "<b>bold</b> & \"quoted\""), false);
    ASSERT_TRUE(waitUntil([] { return calls().size() == 1; }));
    EXPECT_EQ(calls()[0][u"body"].toString(), "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;");
    EXPECT_EQ(calls()[0][u"summary"].toString(), "Tom & Jerry"); // the summary is plain text by the protocol

    control(QDBusConnection::sessionBus(), server, serverControl, "SetCapabilities", {QStringList{"actions", "body"}});
    NotificationService plain(options());
    plain.notify(reminder("x", "<b>"), false);
    ASSERT_TRUE(waitUntil([] { return calls().size() == 2; }));
    EXPECT_EQ(calls()[1][u"body"].toString(), "<b>");
}

TEST(NotificationServiceTest, AnswersReachOnResponseWithTheReminder) {
    NotificationService service(options());
    std::vector<std::pair<Uuid, std::optional<NotificationService::Action>>> answers;
    service.onResponse = [&](const Uuid& id, std::optional<NotificationService::Action> action) {
        answers.emplace_back(id, action);
    };
    const Reminder first = reminder("First", std::nullopt);
    const Reminder second = reminder("Second", std::nullopt);
    service.notify(first, false);
    service.notify(second, false);
    ASSERT_TRUE(waitUntil([] { return calls().size() == 2; }));
    const uint firstID = calls()[0][u"id"].toInt();
    const uint secondID = calls()[1][u"id"].toInt();
    for (auto [id, key] : {std::pair{firstID, "BRAMLO_DONE"}, std::pair{secondID, "BRAMLO_SNOOZE_15"},
                           std::pair{firstID, "default"}, std::pair{999u, "BRAMLO_DONE"}})
        control(QDBusConnection::sessionBus(), server, serverControl, "InvokeAction", {id, QString(key)});
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[0], std::pair(first.id, std::optional(NotificationService::Action::done)));
    EXPECT_EQ(answers[1], std::pair(second.id, std::optional(NotificationService::Action::snooze)));
    EXPECT_EQ(answers[2], std::pair(first.id, std::optional<NotificationService::Action>()));

    service.removeDelivered({SafetyNetPlan::identifier(first.id)});
    ASSERT_TRUE(waitUntil([] { return calls().size() == 3; }));
    EXPECT_EQ(calls()[2].toObject(), (QJsonObject{{"method", "CloseNotification"}, {"id", double(firstID)}}));
}

TEST(NotificationServiceTest, SafetyNetTimersAreReplacedTrimmedAndRemoved) {
    NotificationService service(options());
    const SafetyNetRequest a = request("Dentist <3pm>", 3600), b = request("Bins", 7200);
    service.replacePending({a, b});
    QJsonObject listed = units();
    const std::string timerA = "bramlo-notify-" + a.identifier + ".timer";
    const std::string timerB = "bramlo-notify-" + b.identifier + ".timer";
    ASSERT_TRUE(listed.contains(QString::fromStdString(timerA)));
    ASSERT_TRUE(listed.contains(QString::fromStdString(timerB)));
    const QJsonObject timer = listed[QString::fromStdString(timerA)][u"properties"].toObject();
    EXPECT_EQ(timer["RemainAfterElapse"].toBool(), false);
    ASSERT_EQ(timer["TimersCalendar"][0][0].toString(), "OnCalendar");
    EXPECT_TRUE(timer["TimersCalendar"][0][1].toString().endsWith(" UTC"));
    // Nothing the user typed reaches the unit: only our program and the request file.
    const QString unitText = QJsonDocument(listed).toJson();
    EXPECT_FALSE(unitText.contains("Dentist"));
    const QJsonArray exec = listed[QString::fromStdString("bramlo-notify-" + a.identifier + ".service")][u"properties"]
                                  ["ExecStart"][0].toArray();
    EXPECT_EQ(exec[0].toString(), BRAMLO_NOTIFY_PROGRAM);

    service.replacePending({b});
    listed = units();
    EXPECT_FALSE(listed.contains(QString::fromStdString(timerA)));
    EXPECT_TRUE(listed.contains(QString::fromStdString(timerB)));
    EXPECT_EQ(service.scheduled(), std::set<std::string>{b.identifier});

    service.removeAllPending();
    EXPECT_TRUE(units().isEmpty());
}

TEST(NotificationServiceTest, AFiredTimerPostsTheRequestAndALaunchRemovesWhatAnEarlierRunLeft) {
    const SafetyNetRequest a = request("Dentist <3pm>", 3600), b = request("Bins", 7200);
    {
        // A run that ends without tidying up (as when it's killed) leaves its timers.
        auto earlier = std::make_unique<NotificationService>(options());
        earlier->replacePending({a, b});
        earlier.release();
    }
    const QJsonObject listed = units();
    EXPECT_EQ(listed.size(), 4); // two timers, two services
    const QVariantList fired = control(QDBusConnection::sessionBus(), systemd, systemdControl, "Fire",
                                       {QString::fromStdString("bramlo-notify-" + a.identifier + ".timer")});
    EXPECT_EQ(fired.value(0).toInt(), 0);
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0][u"summary"].toString(), "Dentist <3pm>");
    EXPECT_EQ(calls()[0][u"body"].toString(), "a body");
    EXPECT_EQ(units().size(), 2); // the fired timer is gone, the other waits

    NotificationService next(options());
    EXPECT_TRUE(units().isEmpty());
}

TEST(NotificationServiceTest, ADisabledServiceLeavesEverythingAlone) {
    NotificationService earlier(options());
    earlier.replacePending({request("Keep", 3600)});
    NotificationService disabled({.enabled = false, .notifyProgram = {}, .requestFolder = {}, .answerFolder = {}});
    disabled.notify(reminder("x", std::nullopt), false);
    disabled.replacePending({});
    disabled.removeAllPending();
    testing::spin(100);
    EXPECT_EQ(units().size(), 2);
    EXPECT_TRUE(calls().isEmpty());
}

} // namespace
} // namespace bramlo
