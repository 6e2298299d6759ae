// The whole program in the headless desktop: launches read through the log,
// the tray item's tool tip, the data and settings files and the windows on the
// X server; answers given with real clicks and keys (xdotool).

#include "DesktopTest.h"
#include "ProgramScreen.h"
#include "Persistence/JSONFileStore.h"
#include "Persistence/StoreContents.h"
#include "Reminders/Reminder.h"
#include "Reminders/SnoozeOption.h"
#include "Support/ZonedCalendar.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"
#include "TrayToolTip.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);

QStringList flag(const char* name) { return {QString::fromLatin1(name), QStringLiteral("YES")}; }

// Any input resets the X server's idle time: reminders wait while the user seems away.
void touchInput() { shell(QStringLiteral("xdotool mousemove 7 7 mousemove 9 9")); }

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

// The tool tip of the program's tray item ("Bramlo — 2 overdue"), read from
// the item itself over the bus; empty before it has registered.
QString trayToolTip(const ProgramRun& run) { return trayToolTipOf(run.pid()).value_or(QString()); }

bool waitForToolTip(const ProgramRun& run, const QString& expected) {
    return waitUntil([&] { return trayToolTip(run) == expected; }, 10000);
}

std::filesystem::path dataFile(const ProgramRun& run) { return run.dataHome() / "Bramlo" / "Bramlo.json"; }
std::filesystem::path settingsFile(const ProgramRun& run) { return run.configHome() / "Bramlo" / "settings.json"; }
std::filesystem::path autostartEntry(const ProgramRun& run) {
    return run.configHome() / "autostart" / "bramlo.desktop";
}

Reminder reminderDueIn(double seconds, std::string title) {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, Date::now() + seconds, TimeZone::utc(),
                    RepeatRule::none, false, Date::now());
}

// Read without opening a store: a store clears away temporary files, which
// would include the one the program is writing at that moment.
std::vector<Reminder> remindersIn(const ProgramRun& run) {
    const std::string text = readText(dataFile(run));
    if (text.empty()) return {};
    try {
        return decodeStoreContents(text).reminders;
    } catch (const std::exception&) {
        return {}; // caught between two writes
    }
}

TEST(ProgramTests, ADemoLaunchLogsItsCountsAndLeavesTheUsersThingsAlone) {
    ProgramRun run(bramlo, flag("-BramloUITestMode"));
    run.start();
    const auto launched = run.waitForErrorLine(QStringLiteral("Launched: "));
    ASSERT_TRUE(launched) << transcript(run);
    EXPECT_TRUE(launched->endsWith(QStringLiteral("Launched: 4 reminders, 4 todos, waiting 0")))
        << launched->toStdString();
    // The demo's "Call the bank" is overdue; the tray says so.
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 1 overdue"))) << trayToolTip(run).toStdString();

    spin(1500);
    EXPECT_TRUE(run.isRunning());
    EXPECT_TRUE(notificationCalls().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dataFile(run)));
    EXPECT_FALSE(std::filesystem::exists(autostartEntry(run)));
    EXPECT_EQ(readText(settingsFile(run)).find("lastUpdateCheck"), std::string::npos);
}

TEST(ProgramTests, TheDemoTestReminderPeeksWhenDueAndDoneCompletesIt) {
    touchInput();
    ProgramRun run(bramlo, flag("-BramloUITestMode") + QStringList{"-BramloDemoReminderInSeconds", "2"});
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 5 reminders, 4 todos"))) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Due now: 1 reminder(s)"))) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder from right edge"))) << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 2 overdue"))) << trayToolTip(run).toStdString();

    const auto done = settledAccentButton(run, peek->id);
    ASSERT_TRUE(done) << "no Done button on screen";
    click(*done);
    // Completed: one overdue left, and the buddy leaves after its reaction.
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 1 overdue"))) << trayToolTip(run).toStdString();
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Bramlo left"), 15000)) << transcript(run);
}

TEST(ProgramTests, TheFirstRunWelcomesAndItsAnswerStartsBramloAtLoginThenTheNextRunSummarises) {
    ProgramRun first(bramlo);
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Peek: welcome from right edge"))) << transcript(first);
    const auto peek = first.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek);
    const auto letsGo = settledAccentButton(first, peek->id);
    ASSERT_TRUE(letsGo);
    click(*letsGo);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(autostartEntry(first)); }, 10000)) << transcript(first);
    EXPECT_NE(readText(autostartEntry(first)).find("Exec="), std::string::npos);
    const QJsonObject settings =
        QJsonDocument::fromJson(QByteArray::fromStdString(readText(settingsFile(first)))).object();
    EXPECT_TRUE(settings["hasCompletedWelcome"].toBool()) << readText(settingsFile(first));
    first.stop();

    // Two reminders wait for the second run: both are shown in one summary, and count as presented.
    {
        JSONFileStore store(dataFile(first));
        store.upsert(std::vector<Reminder>{reminderDueIn(-600, "Water the plants"), reminderDueIn(-60, "Call Mum")});
    }
    ProgramRun second(bramlo);
    second.shareFoldersWith(first);
    second.start();
    ASSERT_TRUE(second.waitForErrorLine(QStringLiteral("waiting 2"))) << transcript(second);
    ASSERT_TRUE(second.waitForErrorLine(QStringLiteral("Peek: summary from right edge"))) << transcript(second);
    for (const Reminder& reminder : remindersIn(second)) EXPECT_TRUE(reminder.isPresented()) << reminder.title;
    spin(500);
    EXPECT_EQ(second.errorLines().filter(QStringLiteral("Peek: reminder")).size(), 0);
}

TEST(ProgramTests, DemoLaunchesOpenTheSizesGalleryAndTheSettingsWindow) {
    ProgramRun run(bramlo, flag("-BramloDemoGallery") + QStringList{"-BramloDemoSettings", "about"});
    run.start();
    const auto gallery = run.waitForWindowTitled(QStringLiteral("Bramlo sizes"));
    ASSERT_TRUE(gallery) << transcript(run);
    EXPECT_EQ(gallery->role, QStringLiteral("BramloGalleryWindow"));
    EXPECT_TRUE(run.waitForWindowWithRole(QStringLiteral("BramloSettingsWindow"))) << transcript(run);
    EXPECT_FALSE(std::filesystem::exists(dataFile(run)));
}

// The frame of the menu panel of `run` once it has shown and holds the
// keyboard, as it does when it opens: placed and sized for its content by then.
std::optional<QRect> settledPanelFrame(ProgramRun& run) {
    const auto panel = run.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow"));
    if (!panel) return std::nullopt;
    if (!waitUntil([&] { return focusedWindow() == panel->id; })) {
        ADD_FAILURE() << "waited for the menu panel to hold the keyboard";
        return std::nullopt;
    }
    return frameOf(panel->id);
}

TEST(ProgramTests, QuitInThePanelEndsTheProgramCleanly) {
    ProgramRun run(bramlo, flag("-BramloUITestOpenPanel"));
    run.start();
    const auto frame = settledPanelFrame(run);
    ASSERT_TRUE(frame) << transcript(run);
    // Quit is the last button of the footer, at the panel's bottom right corner.
    click(frame->bottomRight() - QPoint(26, 21));
    EXPECT_EQ(run.waitForExit(), 0) << transcript(run);
}

TEST(ProgramTests, SettingsInThePanelClosesItAndOpensTheSettingsWindow) {
    ProgramRun run(bramlo, flag("-BramloUITestOpenPanel"));
    run.start();
    const auto frame = settledPanelFrame(run);
    ASSERT_TRUE(frame) << transcript(run);
    // Settings is the first button of the footer, at the panel's bottom left
    // corner; the panel goes from inside that button's click.
    click(frame->bottomLeft() + QPoint(26, -21));
    EXPECT_TRUE(run.waitForWindowWithRole(QStringLiteral("BramloSettingsWindow"))) << transcript(run);
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<ProgramWindow> windows = run.windows();
        return std::none_of(windows.begin(), windows.end(), [](const ProgramWindow& window) {
            return window.role == QStringLiteral("BramloMenuPanelWindow");
        });
    })) << transcript(run);
    spin(500);
    EXPECT_TRUE(run.isRunning()) << transcript(run);
}

TEST(ProgramTests, ASecondCopyEndsWithZeroAndOpensTheFirstCopysPanel) {
    ProgramRun first(bramlo, flag("-BramloUITestMode"));
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(first);

    ProgramRun second(bramlo);
    second.shareFoldersWith(first);
    second.start();
    EXPECT_EQ(second.waitForExit(), 0) << transcript(second);
    EXPECT_TRUE(second.errorLines().filter(QStringLiteral("already running")).size() == 1) << transcript(second);
    EXPECT_TRUE(first.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow"))) << transcript(first);
    EXPECT_TRUE(first.isRunning());
}

// A first copy that can't answer (stopped, as a debugger or a frozen desktop
// would hold it): the later start says so in plain words and ends with 1, and
// its request, found by the first copy only when it runs again, is dropped
// rather than opening the panel long after nobody asked. A start once it runs
// again opens the panel as usual.
TEST(ProgramTests, ASecondCopyFacingAStoppedFirstSaysItDidntAnswerAndTheLateRequestIsDropped) {
    ProgramRun first(bramlo);
    {
        const std::filesystem::path settings = first.configHome() / "Bramlo" / "settings.json";
        std::filesystem::create_directories(settings.parent_path());
        // No greeting: nothing but a request from outside would open anything.
        std::ofstream(settings) << R"({"hasCompletedWelcome": true})";
    }
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << first.transcript().toStdString();
    const pid_t firstPid = static_cast<pid_t>(first.pid());
    ASSERT_EQ(::kill(firstPid, SIGSTOP), 0);

    ProgramRun second(bramlo);
    second.shareFoldersWith(first);
    second.start();
    const std::optional<int> status = second.waitForExit(20000);
    ::kill(firstPid, SIGCONT);
    EXPECT_EQ(status, 1) << second.transcript().toStdString();
    EXPECT_EQ(second.errorLines().filter(QStringLiteral("didn't answer when asked to open its panel")).size(), 1)
        << second.transcript().toStdString();
    EXPECT_TRUE(second.errorLines().filter(QStringLiteral("Did not receive a reply")).isEmpty())
        << second.transcript().toStdString();

    EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("A request to open the panel waited")))
        << first.transcript().toStdString();
    // The dropped request's panel would open on the next turn of the event loop.
    spin(500);
    for (const ProgramWindow& window : first.windows())
        EXPECT_NE(window.role, QStringLiteral("BramloMenuPanelWindow")) << first.transcript().toStdString();

    ProgramRun third(bramlo);
    third.shareFoldersWith(first);
    third.start();
    EXPECT_EQ(third.waitForExit(20000), 0) << third.transcript().toStdString();
    EXPECT_TRUE(first.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow")))
        << first.transcript().toStdString();
}

TEST(ProgramTests, WithAReadOnlyDataFolderStorageIsUnavailableAndTheProgramRunsOn) {
    ProgramRun run(bramlo);
    // Permission bits don't stop root; /proc/self takes no new folder from anyone.
    const bool root = ::geteuid() == 0;
    std::filesystem::path readOnly = root ? std::filesystem::path("/proc/self") : run.dataHome() / "read-only";
    if (!root) {
        std::filesystem::create_directories(readOnly);
        ::chmod(readOnly.c_str(), 0555);
    }
    run.setEnvironment(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(readOnly.string()));
    run.start();
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Storage unavailable: "))) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders, 0 todos"))) << transcript(run);
    // Nothing could be read: the empty list is no sign that all is clear.
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — couldn't read your reminders")))
        << trayToolTip(run).toStdString();
    spin(500);
    EXPECT_TRUE(run.isRunning());
}

TEST(ProgramTests, ADamagedDataFileIsSetAsideAndTheLogSaysWhere) {
    ProgramRun run(bramlo);
    writeText(dataFile(run), "{ not json");
    run.start();
    const auto line = run.waitForErrorLine(QStringLiteral("couldn't be read and was moved to "));
    ASSERT_TRUE(line) << transcript(run);
    const std::string aside = line->section(QStringLiteral("moved to "), 1).toStdString();
    EXPECT_EQ(readText(aside), "{ not json");
    EXPECT_NE(aside.find("Bramlo.corrupt-"), std::string::npos) << aside;
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders")));
}

// The welcome answered, the Focus-mode setting as given: with it on and
// nothing urgent, a launch shows no greeting.
void answeredWelcome(const ProgramRun& run, bool focusMode) {
    writeText(settingsFile(run), std::string(R"({"hasCompletedWelcome": true, "focusModeEnabled": )") +
                                     (focusMode ? "true" : "false") + "}");
}

std::optional<Reminder> reminderTitled(const ProgramRun& run, const std::string& title) {
    for (const Reminder& reminder : remindersIn(run)) {
        if (reminder.title == title) return reminder;
    }
    return std::nullopt;
}

qsizetype linesWith(const ProgramRun& run, const QString& text) { return run.errorLines().filter(text).size(); }

// A named pipe in the data file's place held start-up in open() for good.
TEST(ProgramTests, ANamedPipeForADataFileIsSetAsideAndTheProgramStarts) {
    ProgramRun run(bramlo);
    std::filesystem::create_directories(dataFile(run).parent_path());
    ASSERT_EQ(::mkfifo(dataFile(run).c_str(), 0600), 0);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("couldn't be read and was moved to "))) << transcript(run);
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders"))) << transcript(run);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dataFile(run))));
}

// One damaged byte in one title no longer costs the whole list.
TEST(ProgramTests, DamagedCharactersInTheDataFileKeepTheRemindersAndTheLogSaysWhereTheOriginalWent) {
    ProgramRun run(bramlo);
    std::string text = encodeStoreContents(
        StoreContents{1, {reminderDueIn(3600, "Call bank"), reminderDueIn(7200, "Water plants")}, {}});
    text.replace(text.find("Call bank"), 9, "Call b\xE4nk");
    writeText(dataFile(run), text);
    run.start();
    const auto line = run.waitForErrorLine(QStringLiteral("damaged characters"));
    ASSERT_TRUE(line) << transcript(run);
    const std::string aside = line->section(QStringLiteral("moved to "), 1).toStdString();
    EXPECT_EQ(readText(aside), text);
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 2 reminders"))) << transcript(run);
    EXPECT_TRUE(reminderTitled(run, "Call b\uFFFDnk"));
}

void logindSleeps(bool sleeping) {
    control(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("org.bramlo.FakeLogind"), QStringLiteral("PrepareForSleep"), {sleeping});
}

TEST(ProgramTests, AltSpaceOpensQuickAddWithTheKeyboardAndAddsWhatIsTyped) {
    touchInput();
    ProgramRun run(bramlo);
    answeredWelcome(run, true);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders"))) << transcript(run);

    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: quickAdd from right edge"))) << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    // The field takes the keyboard once the bubble is out beside the buddy.
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(run) && focusedWindow() == peek->id; }))
        << "waited for the bubble out and the peek holding the keyboard\n"
        << transcript(run);
    shell(QStringLiteral("xdotool type --delay 20 'call bank tomorrow 5pm' && xdotool key Return"));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(dataFile(run)) && !remindersIn(run).empty(); }, 10000))
        << transcript(run);
    const std::vector<Reminder> added = remindersIn(run);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].title, "call bank");
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Bramlo left"), 15000)) << transcript(run);

    // The same key opens the bubble and closes it again.
    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: quickAdd")) == 2; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(run); })) << "waited for the bubble out\n" << transcript(run);
    shell(QStringLiteral("xdotool key alt+space"));
    EXPECT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Bramlo left")) == 2; }, 10000))
        << transcript(run);
}

// A file in the data folder's place: no folder can be made or locked there,
// for root as for anyone, so every write fails as a full disk would make it
// fail. (A folder in the data file's place is moved aside and written past.)
void blockDataFile(const ProgramRun& run) {
    std::filesystem::remove_all(dataFile(run).parent_path());
    writeText(dataFile(run).parent_path(), "");
}

void unblockDataFile(const ProgramRun& run) { std::filesystem::remove(dataFile(run).parent_path()); }

void quickAddWithAltSpace(ProgramRun& run, const QString& text) {
    const qsizetype before = linesWith(run, QStringLiteral("Peek: quickAdd"));
    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: quickAdd")) > before; }, 10000))
        << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    // The field takes the keyboard once the bubble is out.
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(run) && focusedWindow() == peek->id; }))
        << "waited for the bubble out and the peek holding the keyboard\n"
        << transcript(run);
    shell(QStringLiteral("xdotool type --delay 20 '%1' && xdotool key Return").arg(text));
}

bool fileHolds(const ProgramRun& run, const std::vector<std::string>& titles) {
    return std::all_of(titles.begin(), titles.end(),
                       [&](const std::string& title) { return reminderTitled(run, title).has_value(); });
}

// Typed while the file couldn't be written, a reminder used to show nowhere,
// never fire, and come back at the next launch: typed again, it was doubled.
TEST(ProgramTests, WhatIsTypedWhileTheDataFileCantBeWrittenReachesItOnceItCanBe) {
    touchInput();
    ProgramRun run(bramlo);
    answeredWelcome(run, true);
    writeText(dataFile(run), encodeStoreContents(StoreContents{1, {reminderDueIn(7200, "Water plants")}, {}}));
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 1 reminders"))) << transcript(run);

    blockDataFile(run);
    quickAddWithAltSpace(run, QStringLiteral("ghost in 1 minute"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Couldn't save the data file ("))) << transcript(run);
    spin(3500); // a few retries, which fail for the same reason and say nothing more
    EXPECT_EQ(linesWith(run, QStringLiteral("Couldn't save the data file")), 1) << transcript(run);

    unblockDataFile(run);
    EXPECT_TRUE(waitUntil([&] { return fileHolds(run, {"Water plants", "ghost"}); }, 15000)) << transcript(run);
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("The data file is saved again"))) << transcript(run);
    EXPECT_EQ(remindersIn(run).size(), 2u);
    EXPECT_TRUE(run.isRunning());
}

// The tray says what the panel's summary says after every change, not only
// the reminders' own: to-dos added from quick add count as waiting, and
// changes the data file can't take are said to be unsaved until they're on it.
TEST(ProgramTests, TheTrayToolTipFollowsAddedToDosAndChangesThatCantBeSaved) {
    touchInput();
    ProgramRun run(bramlo);
    answeredWelcome(run, true);
    writeText(dataFile(run), encodeStoreContents(StoreContents{1, {reminderDueIn(7200, "Water plants")}, {}}));
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 1 reminders"))) << transcript(run);
    ASSERT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — all clear"))) << trayToolTip(run).toStdString();

    quickAddWithAltSpace(run, QStringLiteral("buy oat milk"));
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 1 waiting"))) << trayToolTip(run).toStdString();
    // Alt+Space while the buddy still answers would only send it away.
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Bramlo left"), 15000)) << transcript(run);

    blockDataFile(run);
    quickAddWithAltSpace(run, QStringLiteral("call the plumber"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Couldn't save the data file ("))) << transcript(run);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 2 waiting \u00B7 couldn't save changes")))
        << trayToolTip(run).toStdString();

    unblockDataFile(run);
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("The data file is saved again"))) << transcript(run);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 2 waiting"))) << trayToolTip(run).toStdString();
    EXPECT_TRUE(run.isRunning());
}

// A logout ends the program with SIGTERM: what waits in memory gets its last
// write on the way out, with no retry due before it.
TEST(ProgramTests, WhatWaitsForTheDataFileIsWrittenWhenALogoutEndsTheProgram) {
    touchInput();
    ProgramRun run(bramlo);
    answeredWelcome(run, true);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders"))) << transcript(run);

    std::filesystem::create_directories(dataFile(run).parent_path());
    blockDataFile(run);
    quickAddWithAltSpace(run, QStringLiteral("typed before logging out in 2 hours"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Couldn't save the data file ("))) << transcript(run);
    // Retries come 1 and 3 seconds after the failure; the next not before 7.
    spin(3500);
    unblockDataFile(run);
    ::kill(static_cast<pid_t>(run.pid()), SIGTERM);
    EXPECT_EQ(run.waitForExit(), 0) << transcript(run);
    EXPECT_TRUE(fileHolds(run, {"typed before logging out"})) << transcript(run);
}

// A reminder that was handed the keyboard and then swapped for quick add by a
// second Alt+Space is not lost when quick add ends with Escape: it peeks
// again, and Done there completes it, once.
TEST(ProgramTests, AReminderSwappedForQuickAddPeeksAgainWhenQuickAddEndsAndDoneCompletesIt) {
    // With do-not-disturb unknown, the Focus-mode setting holds nothing back and there is no greeting.
    control(QDBusConnection::sessionBus(), notificationServer, notificationControl, QStringLiteral("DropInhibited"));
    touchInput();
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("2")});
    answeredWelcome(run, true);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder from right edge"))) << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    ASSERT_TRUE(settledAccentButton(run, peek->id)) << "no Done button on screen";

    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == peek->id; })) << "the peek was not handed the keyboard";
    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: quickAdd from right edge"))) << transcript(run);
    shell(QStringLiteral("xdotool key Escape"));
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Bramlo left"), 15000)) << transcript(run);
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: reminder")) == 2; }, 15000))
        << "the reminder was dropped: " << transcript(run);
    EXPECT_FALSE(reminderTitled(run, "Stretch your legs")->isCompleted());

    const auto done = settledAccentButton(run, peek->id);
    ASSERT_TRUE(done) << "no Done button on the reminder's second peek";
    click(*done);
    ASSERT_TRUE(waitUntil([&] {
        const auto reminder = reminderTitled(run, "Stretch your legs");
        return reminder && reminder->isCompleted();
    })) << transcript(run);
    EXPECT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Bramlo left")) == 2; }, 15000))
        << transcript(run);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — all clear"))) << trayToolTip(run).toStdString();
    spin(1500);
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: reminder")), 2) << "answered, it came back: " << transcript(run);
}

TEST(ProgramTests, UnderTheFocusModeSettingADueReminderIsANotificationAndItsDoneCompletesIt) {
    touchInput();
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("2")});
    answeredWelcome(run, true);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Due now: 1 reminder(s)"))) << transcript(run);
    std::optional<QJsonObject> posted;
    ASSERT_TRUE(waitUntil([&] { return (posted = notificationTitled(QStringLiteral("Stretch your legs"))); }))
        << transcript(run);

    // The server answered Notify with the id before it recorded the call, and
    // sends the answer's signal on the same connection: the program reads the
    // id first, as it would before any click.
    control(QDBusConnection::sessionBus(), notificationServer, notificationControl, QStringLiteral("InvokeAction"),
            {uint((*posted)["id"].toDouble()), QStringLiteral("BRAMLO_DONE")});
    ASSERT_TRUE(waitUntil([&] {
        const auto reminder = reminderTitled(run, "Stretch your legs");
        return reminder && reminder->isCompleted();
    })) << transcript(run)
        << readText(dataFile(run));
    spin(1500);
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: reminder")), 0) << transcript(run);
}

// A logout (SIGHUP, then SIGTERM), a kill, Ctrl+C in a terminal: each ends the
// event loop, the controller is torn down as after Quit ("Ended" is logged
// once it is gone), the process exits with 0 and the data file is as it was.
TEST(ProgramTests, SigtermSigintAndSighupEachEndItThroughItsNormalShutdownWithZero) {
    for (const auto& [signal, name] :
         {std::pair(SIGTERM, "SIGTERM"), std::pair(SIGINT, "SIGINT"), std::pair(SIGHUP, "SIGHUP")}) {
        ProgramRun run(bramlo);
        answeredWelcome(run, true);
        {
            JSONFileStore store(dataFile(run));
            store.upsert(reminderDueIn(3600, "Water the plants"));
        }
        run.start();
        ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 1 reminders"))) << transcript(run);
        ASSERT_EQ(::kill(static_cast<pid_t>(run.pid()), signal), 0);
        EXPECT_EQ(run.waitForExit(), 0) << name << " ended it where it stood\n" << transcript(run);
        EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Ending: ") + QString::fromLatin1(name))) << transcript(run);
        EXPECT_EQ(linesWith(run, QStringLiteral("Ended")), 1) << transcript(run);
        const std::vector<Reminder> kept = remindersIn(run);
        ASSERT_EQ(kept.size(), 1u) << name;
        EXPECT_EQ(kept[0].title, "Water the plants");
    }
}

// Signals that come together, while windows are open: the first ends the
// loop, the others find the program already ending and change nothing. The
// program is held stopped while they are sent, so all of them wait for it.
TEST(ProgramTests, SignalsArrivingTogetherWhileThePanelIsOpenEndItOnceWithZero) {
    ProgramRun run(bramlo, flag("-BramloUITestOpenPanel"));
    run.start();
    ASSERT_TRUE(run.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow"))) << transcript(run);
    const auto pid = static_cast<pid_t>(run.pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGTERM}) ASSERT_EQ(::kill(pid, signal), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(run.waitForExit(), 0) << transcript(run);
    EXPECT_GE(linesWith(run, QStringLiteral("Ending: ")), 1) << transcript(run);
    EXPECT_EQ(linesWith(run, QStringLiteral("Ended")), 1) << transcript(run);
}

// A copy started from a shell without the session's runtime folder, talking to
// another session bus, finds the lock beside the data file taken: it says the
// folder is held in another session and ends with 1, since nothing was handed
// over, and the first keeps the data file to itself.
TEST(ProgramTests, ACopyOnAnotherBusWithoutARuntimeFolderLeavesTheDataFileToTheRunningOne) {
    ProgramRun first(bramlo);
    answeredWelcome(first, true);
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(first);

    ProgramRun second(bramlo);
    second.shareFoldersWith(first);
    second.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
    second.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"));
    second.start();
    EXPECT_EQ(second.waitForExit(), 1) << transcript(second);
    EXPECT_EQ(linesWith(second, QStringLiteral("Bramlo is already running in another session")), 1)
        << transcript(second);
    EXPECT_EQ(linesWith(second, QStringLiteral("Launched: ")), 0) << transcript(second);
    EXPECT_TRUE(first.isRunning());
}

} // namespace
} // namespace bramlo::testing

namespace bramlo {
// Test names show the option ("fiveMinutes"), not its bytes.
void PrintTo(SnoozeOption option, std::ostream* out) { *out << rawValue(option); }
} // namespace bramlo

namespace bramlo::testing {
namespace {

// Each snooze option picked from the peek of a reminder in ordinary use: the
// reminder stored snoozed until the option's time, and the program carries on
// (the buddy leaves, the tray item answers with the new count).
class SnoozeFromAPeek : public ::testing::TestWithParam<SnoozeOption> {};

TEST_P(SnoozeFromAPeek, StoresTheSnoozeAndTheProgramCarriesOn) {
    const SnoozeOption option = GetParam();
    // With do-not-disturb unknown, the Focus-mode setting holds nothing back and there is no greeting.
    control(QDBusConnection::sessionBus(), notificationServer, notificationControl, QStringLiteral("DropInhibited"));
    touchInput();
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("2")});
    answeredWelcome(run, true);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder from right edge"))) << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — 1 overdue"))) << trayToolTip(run).toStdString();
    const auto done = settledAccentButton(run, peek->id);
    ASSERT_TRUE(done);
    const auto snooze = pillRightOf(frameOf(peek->id), *done);
    ASSERT_TRUE(snooze);
    const std::size_t shown = run.windows().size();
    click(*snooze);
    // The menu is a window of its own; keys sent before it shows would press
    // Done. Qt routes the program's keys to an open menu from before it maps
    // its window: once the window is there, the keys go to the menu.
    ASSERT_TRUE(waitUntil([&] { return run.windows().size() > shown; }, 10000)) << transcript(run);

    // The menu holds 5 minutes, 15 minutes, 1 hour and Tomorrow; the first Down selects the first.
    QString keys;
    for (int i = 0; i <= static_cast<int>(option); ++i) keys += QStringLiteral("key Down sleep 0.2 ");
    const Date picked = Date::now();
    shell(QStringLiteral("xdotool ") + keys + QStringLiteral("key Return"));
    std::optional<Reminder> snoozed;
    ASSERT_TRUE(waitUntil([&] {
        snoozed = reminderTitled(run, "Stretch your legs");
        return snoozed && snoozed->snoozedUntil;
    })) << transcript(run);
    const Date stored = Date::now();
    const ZonedCalendar calendar = ZonedCalendar::current();
    EXPECT_GE(*snoozed->snoozedUntil, wakeDate(option, picked, calendar));
    EXPECT_LE(*snoozed->snoozedUntil, wakeDate(option, stored, calendar));
    EXPECT_FALSE(snoozed->isCompleted());

    // The buddy's sad reaction, then it leaves; a program that died on the way ends the wait.
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Bramlo left"), 15000)) << transcript(run);
    spin(1000);
    ASSERT_TRUE(run.isRunning()) << transcript(run);
    EXPECT_TRUE(waitForToolTip(run, QStringLiteral("Bramlo — all clear"))) << "not answering: " << transcript(run);
}

INSTANTIATE_TEST_SUITE_P(ProgramTests, SnoozeFromAPeek, ::testing::ValuesIn(allCases<SnoozeOption>),
                         [](const ::testing::TestParamInfo<SnoozeOption>& info) {
                             return std::string(rawValue(info.param));
                         });

// Reminders that fall due while the machine sleeps: the user answers the launch
// summary, the machine sleeps past their time and wakes.
class SleepAndWake : public ::testing::Test {
protected:
    // With the Focus-mode setting on nothing greets at launch; otherwise the
    // launch summary is answered first. The reminders fall due well after
    // that: a launch, and an answer and a panel closed, take a few seconds,
    // and a loaded machine stretches each; should they still not fit, the
    // test says so rather than testing something else.
    void sleepThrough(int reminders, bool focusMode = false) {
        touchInput();
        answeredWelcome(run, focusMode);
        const double dueIn = focusMode ? 12 : 20;
        {
            JSONFileStore store(dataFile(run));
            for (int i = 0; i < reminders; ++i)
                store.upsert(reminderDueIn(dueIn + i * 0.01, "Missed " + std::to_string(i)));
        }
        const Date due = Date::now() + dueIn + 1;
        run.start();
        if (focusMode) {
            ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(run);
        } else {
            ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: summary from right edge"))) << transcript(run);
            answerPeek();
            // "Show me" opened the menu panel; a click elsewhere closes it, as it would for anyone.
            ASSERT_TRUE(run.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow")));
            shell(QStringLiteral("xdotool mousemove 1 1 click 1"));
            ASSERT_TRUE(waitUntil([&] { return !panelIsOpen(); }));
        }
        logindSleeps(true);
        ASSERT_TRUE(waitUntil([&] { return Date::now() > due + 1; }, 30000));
        ASSERT_EQ(linesWith(run, QStringLiteral("Due now")), 0)
            << "came due before the machine slept: " << transcript(run);
        touchInput();
        logindSleeps(false);
    }

    // Clicks the bubble's main button and waits until the buddy has gone.
    void answerPeek() {
        const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
        ASSERT_TRUE(peek);
        const qsizetype left = linesWith(run, QStringLiteral("Bramlo left"));
        const auto button = settledAccentButton(run, peek->id);
        ASSERT_TRUE(button) << "no button on screen";
        click(*button);
        ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Bramlo left")) > left; }, 15000))
            << "waited for \"Bramlo left\" after the click on the main button\n"
            << transcript(run);
    }

    bool panelIsOpen() const {
        for (const ProgramWindow& window : run.windows()) {
            if (window.role == QStringLiteral("BramloMenuPanelWindow")) return true;
        }
        return false;
    }

    ProgramRun run{bramlo};
};

TEST_F(SleepAndWake, ThreeMissedRemindersMakeOneMissedPeek) {
    sleepThrough(3);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: missed from right edge"))) << transcript(run);
    spin(1500);
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: reminder")), 0);
    for (const Reminder& reminder : remindersIn(run)) EXPECT_TRUE(reminder.isPresented()) << reminder.title;
}

TEST_F(SleepAndWake, TwoMissedRemindersPeekOneAfterTheOther) {
    sleepThrough(2);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder from right edge"))) << transcript(run);
    spin(1000);
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: reminder")), 1);
    answerPeek();
    // The second shows once it is recorded as presented, a synced
    // write that a machine busy writing other files can hold up for seconds:
    // the same bound as every other wait here.
    EXPECT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: reminder")) == 2; })) << transcript(run);
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: missed")), 0);
}

// Under the Focus-mode setting (do-not-disturb off), reminders missed during a
// sleep all go out as notifications at once, in the order they came due, and
// are recorded as presented; none of them peeks.
TEST_F(SleepAndWake, UnderTheFocusModeSettingMissedRemindersAreAllNotifiedInOrder) {
    constexpr int missed = 8;
    const auto titles = [] {
        QStringList posted;
        for (const QJsonValue& call : notificationCalls()) {
            const QJsonObject object = call.toObject();
            if (object["method"] == "Notify" && object["summary"].toString().startsWith("Missed "))
                posted.append(object["summary"].toString());
        }
        return posted;
    };
    sleepThrough(missed, true);
    ASSERT_TRUE(waitUntil([&] { return titles().size() >= missed; })) << transcript(run);
    spin(1000);
    QStringList expected;
    for (int i = 0; i < missed; ++i) expected.append(QStringLiteral("Missed %1").arg(i));
    EXPECT_EQ(titles(), expected);
    for (const Reminder& reminder : remindersIn(run)) EXPECT_TRUE(reminder.isPresented()) << reminder.title;
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: ")), 0) << transcript(run);
}

} // namespace
} // namespace bramlo::testing
