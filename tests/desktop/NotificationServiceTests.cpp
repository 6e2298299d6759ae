/*
 * Drives NotificationService against a fake notification server and a fake systemd user manager on
 * the session bus, which tests read and steer through their control interfaces (Calls, Units,
 * Fire, InvokeAction, Close, SetCapabilities). Immediate reminders become Notify calls whose
 * recorded arguments are checked. Pending safety-net requests become one timer unit and one
 * service unit each; the fake's Fire runs the notify program, which posts the request and waits
 * for the user's answer. An answer reaches the running service's onResponse directly, or is
 * recorded as a file in the answer folder that a later service hands over once onResponse is set.
 * The counts in each test assume both fakes start it empty.
 */
#include "DesktopTest.h"

#include "Platform/linux/NotificationAnswers.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/SafetyNetTimers.h"
#include "Reminders/SafetyNetPlan.h"
#include "TestSupport/RecordingLogSink.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace bramlo {
namespace {

using testing::control;
using testing::controlJson;
using testing::waitUntil;

// Well-known bus names of the two services, each paired with the extra interface its fake offers
// for tests.
const QString server = "org.freedesktop.Notifications";
const QString serverControl = "org.bramlo.FakeNotifications";
const QString systemd = "org.freedesktop.systemd1";
const QString systemdControl = "org.bramlo.FakeSystemd";

// Calls: the server's recorded method calls in order; units: an object keyed by unit name, each
// holding that unit's properties.
QJsonArray calls() { return controlJson(QDBusConnection::sessionBus(), server, serverControl, "Calls").array(); }
QJsonObject units() { return controlJson(QDBusConnection::sessionBus(), systemd, systemdControl, "Units").object(); }

// Due a minute ahead in UTC, never repeating; the note, when given, becomes the body (see the
// quiet post below), otherwise the server gets a default body.
Reminder reminder(std::string title, std::optional<std::string> note) {
    return Reminder(Uuid::random(), std::move(title), std::move(note), Date::now() + 60, TimeZone::utc(),
                    RepeatRule::none, false, Date::now());
}

// Points at the built notify program, so a fired timer really posts; the empty folders leave the
// service's own defaults in place.
NotificationService::Options options() {
    return {.enabled = true, .notifyProgram = BRAMLO_NOTIFY_PROGRAM, .requestFolder = {}, .answerFolder = {}};
}

SafetyNetRequest request(const std::string& title, double secondsAhead) {
    const Uuid id = Uuid::random();
    return {SafetyNetPlan::identifier(id), id, Date::now() + secondsAhead, title, "a body", false};
}

// The names of a request's units of one kind ("timer", "service"): its identifier and a tag.
QStringList unitsOf(const QJsonObject& listed, const SafetyNetRequest& request, const QString& kind) {
    // Unit names look like bramlo-notify-<identifier>-<tag>.timer; the trailing hyphen keeps
    // identifier "ab" from matching the units of "abc".
    const QString prefix = QString::fromStdString("bramlo-notify-" + request.identifier + "-");
    QStringList names;
    for (const QString& name : listed.keys())
        if (name.startsWith(prefix) && name.endsWith("." + kind)) names.append(name);
    return names;
}

// value(0) gives an empty name when the request has no timer, so a later Fire gets an empty
// argument instead of an out-of-range index.
QString timerOf(const SafetyNetRequest& request) { return unitsOf(units(), request, "timer").value(0); }

// Fires a timer without waiting: the notify program it runs waits for the
// answer, and the fake answers Fire only once the program has ended.
QDBusPendingCall fire(const SafetyNetRequest& request) {
    QDBusMessage call = QDBusMessage::createMethodCall(systemd, "/org/bramlo/Control", systemdControl, "Fire");
    call.setArguments({timerOf(request)});
    // The 20 s call timeout matches the wait in exitStatus, so the reply can still arrive at the
    // latest moment the test waits for it.
    return QDBusConnection::sessionBus().asyncCall(call, 20000);
}

// The notify program's exit status, once it has ended.
int exitStatus(QDBusPendingCall& fired) {
    // -100 (no reply in time) and -200 (an error reply) can't be mistaken for a real exit status,
    // so a failure shows which of the two went wrong.
    if (!waitUntil([&] { return fired.isFinished(); }, 20000)) return -100;
    QDBusPendingReply<int> reply = fired;
    return reply.isError() ? -200 : reply.value();
}

// The server's id of the notification whose summary is `title`, once it was posted.
std::optional<uint> postedID(const std::string& title) {
    std::optional<uint> id;
    // Polls the recorded calls until a Notify with this summary appears; with several, the last
    // one's id wins. On timeout the result stays empty, which callers assert against.
    waitUntil([&] {
        for (const QJsonValue& call : calls())
            if (call[u"method"] == "Notify" && call[u"summary"].toString().toStdString() == title)
                id = uint(call[u"id"].toInt());
        return id.has_value();
    });
    return id;
}

// Acts as if the user picked action `key` on the server's notification `id`.
void invokeAction(uint id, const char* key) {
    control(QDBusConnection::sessionBus(), server, serverControl, "InvokeAction", {id, QString(key)});
}

// Where a pending notification's answer lands when Bramlo isn't running.
std::filesystem::path answerFolder() { return *DesktopNotification::AnswerBox::defaultFolder(); }

std::vector<std::filesystem::path> answerFiles() {
    std::vector<std::filesystem::path> files;
    // With the error code a missing folder yields no entries instead of throwing, so "empty"
    // covers "never created".
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(answerFolder(), ignored))
        files.push_back(entry.path());
    return files;
}

using Answers = std::vector<std::pair<Uuid, std::optional<NotificationService::Action>>>;

TEST(NotificationServiceTest, PostsTheReminderWithActionsAndHints) {
    NotificationService service(options());
    service.notify(reminder("Call Ana", std::nullopt), false);
    service.notify(reminder("Water plants", "by the window"), true);
    ASSERT_TRUE(waitUntil([] { return calls().size() == 2; }));
    // Passive false: critical urgency (byte 2, D-Bus type "y") with a sound; actions come as key,
    // label pairs.
    const QJsonObject loud = calls()[0].toObject();
    EXPECT_EQ(loud["summary"].toString(), "Call Ana");
    EXPECT_EQ(loud["body"].toString(), "Bramlo's reminder for you");
    EXPECT_EQ(loud["actions"].toArray(),
              (QJsonArray{"default", "Open", "BRAMLO_DONE", "Done", "BRAMLO_SNOOZE_15", "Snooze 15 min"}));
    EXPECT_EQ(loud[u"hints"][u"urgency"][u"type"].toString().toStdString(), "y");
    EXPECT_EQ(loud[u"hints"][u"urgency"][u"value"].toInt(), 2);
    EXPECT_TRUE(loud["hints"].toObject().contains("sound-name"));
    // Passive true: low urgency (0), sound suppressed and no sound-name.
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
    // The default fake server reads markup in bodies, so <, >, & and " are sent as entities.
    EXPECT_EQ(calls()[0][u"body"].toString(), "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;");
    EXPECT_EQ(calls()[0][u"summary"].toString(), "Tom & Jerry"); // the summary is plain text by the protocol

    // The capabilities no longer list body-markup; a new service is made to read them, and sends
    // the body unchanged.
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
    // The server's replies carry the ids; an answer can only be matched after them.
    ASSERT_TRUE(waitUntil([&] { return service.postedCount() == 2; }));
    const uint firstID = calls()[0][u"id"].toInt();
    const uint secondID = calls()[1][u"id"].toInt();
    // Done on the first, snooze on the second, the default (open) action on the first, and an id
    // nobody posted; only three answers follow, since 999 matches nothing.
    for (auto [id, key] : {std::pair{firstID, "BRAMLO_DONE"}, std::pair{secondID, "BRAMLO_SNOOZE_15"},
                           std::pair{firstID, "default"}, std::pair{999u, "BRAMLO_DONE"}})
        control(QDBusConnection::sessionBus(), server, serverControl, "InvokeAction", {id, QString(key)});
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[0], std::pair(first.id, std::optional(NotificationService::Action::done)));
    EXPECT_EQ(answers[1], std::pair(second.id, std::optional(NotificationService::Action::snooze)));
    // The default action carries no Action, so it arrives as an empty optional.
    EXPECT_EQ(answers[2], std::pair(first.id, std::optional<NotificationService::Action>()));

    // Withdrawing by the safety-net identifier closes the notification posted for that reminder,
    // under the id the server gave it.
    service.removeDelivered({SafetyNetPlan::identifier(first.id)});
    ASSERT_TRUE(waitUntil([] { return calls().size() == 3; }));
    EXPECT_EQ(calls()[2].toObject(), (QJsonObject{{"method", "CloseNotification"}, {"id", double(firstID)}}));
}

TEST(NotificationServiceTest, SafetyNetTimersAreReplacedTrimmedAndRemoved) {
    NotificationService service(options());
    // The title with <...> also checks that markup characters don't reach unit properties.
    const SafetyNetRequest a = request("Dentist <3pm>", 3600), b = request("Bins", 7200);
    service.replacePending({a, b});
    QJsonObject listed = units();
    ASSERT_EQ(unitsOf(listed, a, "timer").size(), 1);
    ASSERT_EQ(unitsOf(listed, b, "timer").size(), 1);
    const QString timerA = unitsOf(listed, a, "timer")[0];
    const QString timerB = unitsOf(listed, b, "timer")[0];
    const QJsonObject timer = listed[timerA][u"properties"].toObject();
    // With RemainAfterElapse false the user manager drops the timer once it has fired.
    EXPECT_EQ(timer["RemainAfterElapse"].toBool(), false);
    ASSERT_EQ(timer["TimersCalendar"][0][0].toString(), "OnCalendar");
    // The OnCalendar time is written in UTC, so the zone of the user manager doesn't shift it.
    EXPECT_TRUE(timer["TimersCalendar"][0][1].toString().endsWith(" UTC"));
    // Nothing the user typed reaches the unit: only our program and the request file.
    const QString unitText = QJsonDocument(listed).toJson();
    EXPECT_FALSE(unitText.contains("Dentist"));
    // ExecStart's first entry holds the program path followed by its arguments; the path must be
    // the notify program.
    const QJsonArray exec = listed[unitsOf(listed, a, "service").value(0)][u"properties"]["ExecStart"][0].toArray();
    EXPECT_EQ(exec[0].toString(), BRAMLO_NOTIFY_PROGRAM);

    // Dropping `a` from the plan removes both its timer and its service unit.
    service.replacePending({b});
    listed = units();
    EXPECT_FALSE(listed.contains(timerA));
    EXPECT_TRUE(unitsOf(listed, a, "service").isEmpty());
    // Added again, which replaces it: one timer, under a fresh name.
    EXPECT_EQ(unitsOf(listed, b, "timer").size(), 1);
    // One timer and one service for `b`, nothing left of `a`.
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(service.scheduled(), std::set<std::string>{b.identifier});

    // Removes every unit the service made.
    service.removeAllPending();
    EXPECT_TRUE(units().isEmpty());
}

// Request files hold titles: a folder other users can reach gets none, and
// the reminders wait in this process instead. The log says so once.
TEST(NotificationServiceTest, ARequestFolderOthersCanReachGetsNoRequestAndTheNetStaysInProcess) {
    bramlo::testing::ScopedLogRecording log;
    testing::TemporaryFolder root;
    const auto shared = root / "bramlo-safety-net";
    std::filesystem::create_directory(shared);
    // 0777 lets other users write into the folder, which the service must refuse.
    std::filesystem::permissions(shared, std::filesystem::perms(0777));
    NotificationService::Options sharedFolder = options();
    sharedFolder.requestFolder = shared.string();
    NotificationService service(sharedFolder);

    service.replacePending({request("Dentist", 3600), request("Bins", 7200)});

    // No request file, so no unit either.
    EXPECT_TRUE(units().isEmpty());
    EXPECT_EQ(service.inProcessPendingCount(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(shared));
    int refusals = 0;
    // The refusal is logged once for the whole plan, not once per request.
    for (const std::string& line : log.sink->lines) refusals += line.find("aren't written to") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    // Stops the in-process timers before the service goes.
    service.removeAllPending();
}

// Without a runtime folder the requests go to the user's data folder, not to
// a folder in /tmp that anyone could have made first.
TEST(NotificationServiceTest, WithoutARuntimeFolderRequestsGoToThePrivateDataFolder) {
    testing::TemporaryFolder data;
    // qgetenv returns a null array for an unset variable, which the restore loop below tells apart
    // from an empty one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), dataHome = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    {
        NotificationService service(options());
        service.replacePending({request("Dentist", 3600)});
        // The request still gets its units, now pointing at a file under the data folder.
        EXPECT_EQ(units().size(), 2); // the timer and its service
        const auto folder = data / "Bramlo" / "SafetyNet";
        // The folder is made private to the user: 0700.
        EXPECT_EQ(testing::modeOf(folder), 0700u);
        EXPECT_EQ(testing::namesIn(folder).size(), 1u);
        service.removeAllPending();
        // Removing the pending requests also deletes their request files.
        EXPECT_TRUE(testing::namesIn(folder).empty());
    }
    // Runs after the service's scope has ended, so the service never sees the restored values.
    for (const auto& [name, value] : {std::pair("XDG_RUNTIME_DIR", runtime), std::pair("XDG_DATA_HOME", dataHome)}) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
}

// A new plan after every change must not start the timers again that it
// leaves as they were: only a changed or new request gets a new timer.
TEST(NotificationServiceTest, AnUnchangedRequestKeepsItsTimer) {
    NotificationService service(options());
    const SafetyNetRequest a = request("Dentist", 3600), b = request("Bins", 7200);
    service.replacePending({a, b});
    const QJsonObject first = units();
    // Moving b by ten minutes makes it a changed request, which must get a new timer.
    SafetyNetRequest laterB = b;
    laterB.date = b.date + 600;
    const SafetyNetRequest c = request("Plants", 5400);
    // The first plan repeats the original; the second keeps a, changes b and adds c.
    for (const auto& plan : {std::vector<SafetyNetRequest>{a, b}, std::vector<SafetyNetRequest>{a, laterB, c}}) {
        service.replacePending(plan);
        const QJsonObject listed = units();
        // a is unchanged in both plans, so its timer keeps the name it had at the start.
        EXPECT_EQ(unitsOf(listed, a, "timer"), unitsOf(first, a, "timer"));
        for (const SafetyNetRequest& r : plan) EXPECT_EQ(unitsOf(listed, r, "timer").size(), 1) << r.title;
        // Exactly two units per request: no leftovers of replaced timers.
        EXPECT_EQ(listed.size(), 2 * qsizetype(plan.size()));
    }
    // After its change b runs under a different timer than it started with.
    EXPECT_NE(unitsOf(units(), b, "timer"), unitsOf(first, b, "timer"));
    EXPECT_EQ(service.scheduled(), (std::set<std::string>{a.identifier, b.identifier, c.identifier}));
}

// Notifications posted at once, before the server's capabilities are known,
// all reach it, in the order they were posted.
TEST(NotificationServiceTest, ABurstOfNotificationsArrivesInOrder) {
    NotificationService service(options());
    std::vector<std::string> titles;
    // All twenty are sent before any capabilities reply can arrive.
    for (int i = 0; i < 20; ++i) {
        titles.push_back("Reminder " + std::to_string(i));
        service.notify(reminder(titles.back(), std::nullopt), false);
    }
    ASSERT_TRUE(waitUntil([] { return calls().size() == 20; }));
    std::vector<std::string> posted;
    for (const QJsonValue& call : calls()) posted.push_back(call[u"summary"].toString().toStdString());
    EXPECT_EQ(posted, titles);
}

TEST(NotificationServiceTest, AFiredTimerPostsTheRequestAndALaunchRemovesWhatAnEarlierRunLeft) {
    const SafetyNetRequest a = request("Dentist <3pm>", 3600), b = request("Bins", 7200);
    {
        // A run that ends without tidying up (as when it's killed) leaves its timers.
        auto earlier = std::make_unique<NotificationService>(options());
        earlier->replacePending({a, b});
        // Releasing the pointer leaks the service so its destructor never runs, as when the
        // process is killed.
        earlier.release();
    }
    const QJsonObject listed = units();
    EXPECT_EQ(listed.size(), 4); // two timers, two services
    QDBusPendingCall fired = fire(a);
    const auto id = postedID("Dentist <3pm>");
    ASSERT_TRUE(id);
    // The fired timer posts the request's own body, not the reminder default.
    EXPECT_EQ(calls()[0][u"body"].toString(), "a body");
    // Dismissed without an answer: the program ends and records nothing.
    control(QDBusConnection::sessionBus(), server, serverControl, "Close", {*id, 2u});
    EXPECT_EQ(exitStatus(fired), 0);
    EXPECT_TRUE(answerFiles().empty());
    // Firing removes that timer and its service; b's two units remain.
    EXPECT_EQ(units().size(), 2); // the fired timer is gone, the other waits

    NotificationService next(options());
    // Making a new service clears the units an earlier run left behind.
    EXPECT_TRUE(units().isEmpty());
}

TEST(NotificationServiceTest, AnAnswerGivenWhileBramloIsNotRunningReachesTheNextLaunch) {
    const SafetyNetRequest pending = request("Stretch", 3600);
    {
        NotificationService earlier(options());
        earlier.replacePending({pending});
    } // Bramlo quits; its timer stays with the user manager.
    QDBusPendingCall fired = fire(pending);
    const auto id = postedID("Stretch");
    ASSERT_TRUE(id);
    // An answer to another notification of the server is not ours.
    invokeAction(*id + 1000, "BRAMLO_DONE");
    invokeAction(*id, "BRAMLO_SNOOZE_15");
    // ASSERT, since the answer file below only exists once the program has ended.
    ASSERT_EQ(exitStatus(fired), 0);

    const auto files = answerFiles();
    ASSERT_EQ(files.size(), 1u);
    // The answer file is readable only by its owner, inside a folder only the owner can enter.
    EXPECT_EQ(bramlo::testing::modeOf(files[0]), 0600u);
    EXPECT_EQ(bramlo::testing::modeOf(answerFolder()), 0700u);
    const auto recorded = DesktopNotification::AnswerBox::parse(bramlo::testing::readFile(files[0]));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->reminderID, pending.reminderID);
    EXPECT_EQ(recorded->actionKey, "BRAMLO_SNOOZE_15");

    // As the controller does: the callback is set after the service is made, before the event loop turns.
    NotificationService next(options());
    Answers answers;
    next.onResponse = [&](const Uuid& reminder, std::optional<NotificationService::Action> action) {
        answers.emplace_back(reminder, action);
    };
    // The recorded answer is handed over once onResponse is set; the spin then gives a duplicate
    // delivery time to show.
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    testing::spin(100);
    EXPECT_EQ(answers, (Answers{{pending.reminderID, NotificationService::Action::snooze}}));
    // A delivered answer's file is consumed.
    EXPECT_TRUE(answerFiles().empty());
}

TEST(NotificationServiceTest, AReminderCanBePendingAgainWhileItsLastNotificationWaitsForAnAnswer) {
    NotificationService service(options());
    const SafetyNetRequest first = request("Daily walk", 3600);
    service.replacePending({first});
    QDBusPendingCall fired = fire(first);
    const auto id = postedID("Daily walk");
    ASSERT_TRUE(id);
    // The repeating reminder's next occurrence, planned while the last one's notification is still up.
    SafetyNetRequest next = first;
    // Same reminder and identifier, a day later: it must get a timer of its own while the old
    // program still waits.
    next.date = first.date + 86400;
    service.replacePending({next});
    EXPECT_EQ(unitsOf(units(), next, "timer").size(), 1);
    // The new occurrence goes to the user manager, not to this process.
    EXPECT_EQ(service.inProcessPendingCount(), 0u);
    invokeAction(*id, "BRAMLO_DONE");
    EXPECT_EQ(exitStatus(fired), 0);
    // The first program ending doesn't take the new occurrence's timer with it.
    EXPECT_EQ(unitsOf(units(), next, "timer").size(), 1);
}

TEST(NotificationServiceTest, RemovingADeliveredNotificationAlsoWithdrawsOneTheSafetyNetPosted) {
    const SafetyNetRequest pending = request("Take pills", 3600), other = request("Other", 3600);
    {
        NotificationService earlier(options());
        earlier.replacePending({pending, other});
    }
    QDBusPendingCall fired = fire(pending);
    const auto id = postedID("Take pills");
    ASSERT_TRUE(id);
    // The next launch presents the reminder itself, which withdraws its notification.
    NotificationService next(options());
    // `other` was never fired, so withdrawing it closes nothing.
    next.removeDelivered({other.identifier});
    next.removeDelivered({pending.identifier});
    // Closing its notification ends the waiting notify program.
    EXPECT_EQ(exitStatus(fired), 0);
    const QJsonObject closed = calls().last().toObject();
    EXPECT_EQ(closed, (QJsonObject{{"method", "CloseNotification"}, {"id", double(*id)}}));
    // One Notify and one CloseNotification: nothing more was posted or closed.
    EXPECT_EQ(calls().size(), 2);
    EXPECT_TRUE(answerFiles().empty());
}

TEST(NotificationServiceTest, ARunningServiceHearsAnswersToNotificationsItDidNotPost) {
    NotificationService service(options());
    Answers answers;
    service.onResponse = [&](const Uuid& reminder, std::optional<NotificationService::Action> action) {
        answers.emplace_back(reminder, action);
    };
    const SafetyNetRequest done = request("Done one", 3600), clicked = request("Clicked one", 7200);
    service.replacePending({done, clicked});
    for (const auto& [pending, key] : {std::pair{done, "BRAMLO_DONE"}, std::pair{clicked, "default"}}) {
        QDBusPendingCall fired = fire(pending);
        const auto id = postedID(pending.title);
        ASSERT_TRUE(id);
        // The service is running, so the answer reaches its onResponse.
        invokeAction(*id, key);
        ASSERT_EQ(exitStatus(fired), 0);
    }
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    testing::spin(100);
    EXPECT_EQ(answers,
              (Answers{{done.reminderID, NotificationService::Action::done}, {clicked.reminderID, std::nullopt}}));
    // No answer file is left behind by either answer.
    EXPECT_TRUE(answerFiles().empty());
}

TEST(NotificationServiceTest, RecordedAnswersWaitForOnResponseAndDamagedOnesAreNeverTrusted) {
    bramlo::testing::ScopedLogRecording log;
    const DesktopNotification::AnswerBox box(answerFolder());
    const Uuid first = Uuid::random(), second = Uuid::random();
    // `second` is recorded first but answered later; `first` is 60 s older.
    box.record({second, "BRAMLO_DONE", Date::now()});
    box.record({first, "default", Date::now() - 60});
    const std::filesystem::path damaged = answerFolder() / ("answer-" + Uuid::random().string() + ".json");
    // A reminderID that is not a UUID makes this file unreadable as an answer.
    bramlo::testing::writeFile(damaged, R"({"reminderID":"x","action":"BRAMLO_DONE","answeredAt":1})");

    {
        // Without onResponse there is nobody to hand answers to, so all three files stay.
        NotificationService unwired(options()); // nobody to hand them to: they wait
        testing::spin(100);
    }
    EXPECT_EQ(answerFiles().size(), 3u);

    NotificationService service(options());
    Answers answers;
    service.onResponse = [&](const Uuid& reminder, std::optional<NotificationService::Action> action) {
        answers.emplace_back(reminder, action);
    };
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    testing::spin(100);
    // The answers arrive oldest first: `first` before `second`, whatever order they were recorded
    // in.
    EXPECT_EQ(answers, (Answers{{first, std::nullopt}, {second, NotificationService::Action::done}}));
    const auto left = answerFiles();
    ASSERT_EQ(left.size(), 1u);
    // The damaged file is renamed with ".corrupt-" rather than deleted, and never delivered.
    EXPECT_NE(left[0].filename().string().find(".corrupt-"), std::string::npos);
    // The set-aside is the only thing logged.
    ASSERT_EQ(log.sink->lines.size(), 1u);
    EXPECT_EQ(log.sink->lines[0],
              "reminders error: A damaged notification answer was set aside as " + left[0].filename().string());
}

TEST(NotificationServiceTest, TheNotifyProgramEndsOnItsOwnAndRefusesWhatIsNotARequest) {
    bramlo::testing::TemporaryFolder folder;
    // Returns -1 when the program outlives 20 s (after killing it) and -2 when it crashes, neither
    // of which it returns itself.
    const auto run = [](const QStringList& arguments) {
        QProcess program;
        program.start(BRAMLO_NOTIFY_PROGRAM, arguments);
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    };
    const std::string path = (folder / "request.json").string();
    // Filled field by field: g++ 12 at -O3 takes the nested brace form for a
    // string read before it is written (-Wmaybe-uninitialized).
    PendingRequest request;
    request.content.title = "Unanswered";
    request.content.body = "b";
    request.content.reminderID = Uuid::random().string();
    request.answerFolder = answerFolder().string();
    ASSERT_TRUE(writeRequestFile(path, request));
    // Nobody answers: the wait ends at its limit, the request is used up and nothing is recorded.
    EXPECT_EQ(run({"--notify", QString::fromStdString(path), "--answer-within", "0"}), 0);
    EXPECT_EQ(calls().size(), 1);
    // The request file is deleted once it has been posted.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(answerFiles().empty());

    // A reminderID that is not a UUID: refused with 1 and the file left in place.
    bramlo::testing::writeFile(path, R"({"title":"t","body":"b","reminderID":"not a uuid","passive":false})");
    EXPECT_EQ(run({"--notify", QString::fromStdString(path)}), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // A missing option or value, an unknown option, or an answer window that isn't a non-negative
    // number all end with 2, the usage error.
    for (const QStringList& arguments : {QStringList{}, QStringList{"--notify"}, QStringList{"--post", "x"},
                                         QStringList{"--notify", "x", "--answer-within", "soon"},
                                         QStringList{"--notify", "x", "--answer-within", "-1"}})
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
    // No refused run posted anything.
    EXPECT_EQ(calls().size(), 1);
}

TEST(NotificationServiceTest, ADisabledServiceLeavesEverythingAlone) {
    NotificationService earlier(options());
    // Leaves one timer and one service behind.
    earlier.replacePending({request("Keep", 3600)});
    // A disabled service is made with no program or folders at all.
    NotificationService disabled({.enabled = false, .notifyProgram = {}, .requestFolder = {}, .answerFolder = {}});
    disabled.notify(reminder("x", std::nullopt), false);
    disabled.replacePending({});
    disabled.removeAllPending();
    testing::spin(100);
    // The disabled service cleared nothing: not when made, nor on an empty plan, nor on
    // removeAllPending.
    EXPECT_EQ(units().size(), 2);
    EXPECT_TRUE(calls().isEmpty());
}

} // namespace
} // namespace bramlo
