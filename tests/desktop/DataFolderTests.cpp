// The whole program while its data folder is tampered with: the lock file
// deleted under a running copy, the data file a link into a folder that isn't
// mounted, the data folder removed while the program runs. Read through the
// log and the files on disk; quick add typed with real keys (xdotool).

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "Reminders/Reminder.h"
#include "TestSupport/ProcessTree.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/TextFiles.h"
#include "XWindows.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

int shell(const QString& command) { return std::system(command.toLocal8Bit().constData()); }

qsizetype linesWith(const ProgramRun& run, const QString& text) { return run.errorLines().filter(text).size(); }

std::filesystem::path dataFolder(const ProgramRun& run) { return run.dataHome() / "Bramlo"; }
std::filesystem::path dataFile(const ProgramRun& run) { return dataFolder(run) / "Bramlo.json"; }

// The welcome answered and Focus mode on: a launch shows no greeting to wait for.
void answeredWelcome(const ProgramRun& run) {
    writeText(run.configHome() / "Bramlo" / "settings.json",
              R"({"hasCompletedWelcome": true, "focusModeEnabled": true})");
}

Reminder reminderDueIn(double seconds, std::string title) {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, Date::now() + seconds, TimeZone::utc(),
                    RepeatRule::none, false, Date::now());
}

// The titles in a data file, read without opening a store (a store would clear
// away the temporary file the program may be writing); none while it can't be read.
std::vector<std::string> titlesIn(const std::filesystem::path& file) {
    std::vector<std::string> titles;
    try {
        for (const Reminder& reminder : decodeStoreContents(readText(file)).reminders) titles.push_back(reminder.title);
    } catch (const std::exception&) {}
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void quickAddWithAltSpace(ProgramRun& run, const QString& text) {
    const qsizetype before = linesWith(run, QStringLiteral("Peek: quickAdd"));
    shell(QStringLiteral("xdotool mousemove 7 7 mousemove 9 9 key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: quickAdd")) > before; }, 10000))
        << transcript(run);
    // The field takes the keyboard once the bubble is out. Found by its role,
    // not by the process id: a run through wrappers (another user, a bus of
    // its own) has the wrapper's.
    ASSERT_TRUE(waitUntil([&] {
        QProcess focus;
        focus.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("xprop -id \"$(xdotool getwindowfocus -f)\" WM_WINDOW_ROLE")});
        focus.waitForFinished(10000);
        return QString::fromUtf8(focus.readAllStandardOutput()).contains(QStringLiteral("\"BramloPeekPanel\""));
    })) << "the peek never took the keyboard: "
        << transcript(run);
    spin(1000);
    shell(QStringLiteral("xdotool type --delay 20 '%1' && xdotool key Return").arg(text));
}

// The bus offers no services to start: a notification server the system has
// would otherwise be started on it, and the test would wait on that.
// Kept in `folder`, which anyone may read.
std::filesystem::path busConfig(const TemporaryFolder& folder) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const std::filesystem::path file = folder / "bus.conf";
    writeText(file, R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    return file;
}

// A clean-up tool, or a user tidying the folder, deletes the lock file while
// the first copy runs; a copy started then from a shell without the session's
// variables, on a bus of its own, used to run beside it on the same data file.
TEST(DataFolderTests, WithItsLockFileDeletedTheRunningCopyStillKeepsASecondOneOff) {
    ProgramRun first(bramlo);
    answeredWelcome(first);
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(first);
    ASSERT_TRUE(std::filesystem::remove(dataFolder(first) / "bramlo.lock"));

    const TemporaryFolder bus;
    ProgramRun second(QStringLiteral("dbus-run-session"),
                      {QStringLiteral("--config-file=") + QString::fromStdString(busConfig(bus).string()),
                       QStringLiteral("--"), bramlo});
    second.shareFoldersWith(first);
    second.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
    second.start();
    const std::optional<int> status = second.waitForExit(30000);
    // A second copy that runs after all is ended here with its bus, not left behind.
    if (!status) endChildrenOf(second.pid());
    EXPECT_EQ(status, 1) << transcript(second);
    EXPECT_EQ(linesWith(second, QStringLiteral("Bramlo is already running")), 1) << transcript(second);
    EXPECT_EQ(linesWith(second, QStringLiteral("Launched: ")), 0) << transcript(second);
    EXPECT_TRUE(first.isRunning());
}

// A synced or network folder not mounted yet at login: the link to the data
// file leads nowhere. It used to be renamed as a damaged file, and the next
// change wrote a new empty data file in its place; now it is storage that
// isn't there, the link stays, and once the folder is back its reminders load.
TEST(DataFolderTests, ADataFileLinkedIntoAFolderNotMountedYetIsLeftAsItIs) {
    ProgramRun run(bramlo);
    answeredWelcome(run);
    std::filesystem::create_directories(dataFolder(run));
    std::filesystem::create_symlink("../unmounted/Bramlo.json", dataFile(run));
    run.start();
    const auto unavailable = run.waitForErrorLine(QStringLiteral("Storage unavailable: "));
    ASSERT_TRUE(unavailable) << transcript(run);
    EXPECT_TRUE(unavailable->contains(QStringLiteral("is a link"))) << transcript(run);
    EXPECT_TRUE(unavailable->contains(QStringLiteral("No such file or directory"))) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders"))) << transcript(run);
    run.stop();

    EXPECT_EQ(std::filesystem::read_symlink(dataFile(run)), "../unmounted/Bramlo.json");
    for (const std::string& name : namesIn(dataFolder(run))) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(run.dataHome() / "unmounted"));

    writeText(run.dataHome() / "unmounted" / "Bramlo.json",
              encodeStoreContents(StoreContents{1, {reminderDueIn(7200, "Water plants")}, {}}));
    ProgramRun mounted(bramlo);
    mounted.shareFoldersWith(run);
    mounted.start();
    EXPECT_TRUE(mounted.waitForErrorLine(QStringLiteral("Launched: 1 reminders"))) << transcript(mounted);
    EXPECT_EQ(linesWith(mounted, QStringLiteral("Storage unavailable")), 0) << transcript(mounted);
}

// The data folder removed while the program runs: the next change used to fail
// ("No such file or directory") at every retry, and a logout then lost every
// reminder. The write makes the folder again, owner-only, and puts back all.
TEST(DataFolderTests, AChangeAfterTheDataFolderWasRemovedPutsEverythingBack) {
    ProgramRun run(bramlo);
    answeredWelcome(run);
    writeText(dataFile(run), encodeStoreContents(StoreContents{1, {reminderDueIn(7200, "Water plants")}, {}}));
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 1 reminders"))) << transcript(run);

    std::filesystem::remove_all(dataFolder(run));
    quickAddWithAltSpace(run, QStringLiteral("ghost in 2 hours"));
    const std::vector<std::string> both{"Water plants", "ghost"};
    EXPECT_TRUE(waitUntil([&] { return titlesIn(dataFile(run)) == both; })) << transcript(run);
    EXPECT_EQ(linesWith(run, QStringLiteral("Couldn't save")), 0) << transcript(run);
    struct stat info {};
    ASSERT_EQ(::stat(dataFolder(run).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    ::kill(static_cast<pid_t>(run.pid()), SIGTERM);
    EXPECT_EQ(run.waitForExit(), 0) << transcript(run);
    EXPECT_EQ(titlesIn(dataFile(run)), both);
}

// Permission bits don't stop root, and CI runs the tests as root: there the
// program runs as nobody, its folders handed to nobody and the files that
// stand for another user's left to root. Either way it runs on a session bus
// of its own (as a copy started from a shell without the session's variables
// does), since the test's buses take no other user.
constexpr uid_t nobody = 65534;

bool isRoot() { return ::geteuid() == 0; }

std::pair<QString, QStringList> onItsOwnBus(const std::filesystem::path& config) {
    QStringList arguments{QStringLiteral("dbus-run-session"),
                          QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                          QStringLiteral("--"), bramlo};
    if (!isRoot()) return {arguments.takeFirst(), arguments};
    arguments.prepend(QStringLiteral("--clear-groups"));
    arguments.prepend(QStringLiteral("--regid=65534"));
    arguments.prepend(QStringLiteral("--reuid=65534"));
    return {QStringLiteral("setpriv"), arguments};
}

// A run as above, with every folder of its own in the run's folders.
void asTheUser(ProgramRun& run) {
    const std::filesystem::path root = run.dataHome().parent_path();
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        run.setEnvironment(QString::fromLatin1(name), QString::fromStdString(root.string()));
    run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
}

// Hands the run's folders to nobody, but for `othersFile`, which stays root's.
void handToTheUser(const ProgramRun& run, const std::filesystem::path& othersFile = {}) {
    if (!isRoot()) return;
    const std::filesystem::path root = run.dataHome().parent_path();
    ASSERT_EQ(::chown(root.c_str(), nobody, nobody), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path() == othersFile) continue;
        ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
    }
}

// Another user's file, mode 0600: root's where the tests run as root, else our
// own with no permission at all, which stops its owner just the same.
void makeAnotherUsers(const std::filesystem::path& file) {
    ASSERT_EQ(::chmod(file.c_str(), isRoot() ? 0600 : 0000), 0);
}

// Ends the program and the bus the wrapper started, and waits for the wrapper.
void endOnItsOwnBus(ProgramRun& run) {
    endChildrenOf(run.pid());
    EXPECT_TRUE(run.waitForExit(20000).has_value()) << transcript(run);
}

// A settings file of another user used to be renamed as damaged; it stays as
// it is, and the program runs on the defaults.
TEST(DataFolderTests, ASettingsFileOfAnotherUserIsLeftAsItIs) {
    const TemporaryFolder bus;
    const auto [program, arguments] = onItsOwnBus(busConfig(bus));
    ProgramRun run(program, arguments);
    asTheUser(run);
    const std::filesystem::path settings = run.configHome() / "Bramlo" / "settings.json";
    answeredWelcome(run);
    handToTheUser(run, settings);
    makeAnotherUsers(settings);
    run.start();
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("leaving it as it is"))) << transcript(run);
    EXPECT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(run);
    endOnItsOwnBus(run);

    EXPECT_EQ(linesWith(run, QStringLiteral("moved to")), 0) << transcript(run);
    EXPECT_EQ(namesIn(settings.parent_path()), std::set<std::string>{"settings.json"});
    ::chmod(settings.c_str(), 0600);
    EXPECT_EQ(readText(settings), R"({"hasCompletedWelcome": true, "focusModeEnabled": true})");
}

// Two copies of one user on buses of their own, where no lock file can be
// used: another user's lock file, or a read-only data folder that takes none.
// Both used to run and overwrite each other's changes without a word.
TEST(DataFolderTests, WhereNoLockFileCanBeUsedASecondCopyStillStaysOff) {
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only data folder" : "lock file of another user");
        const TemporaryFolder bus;
        const auto [program, arguments] = onItsOwnBus(busConfig(bus));
        ProgramRun first(program, arguments);
        asTheUser(first);
        answeredWelcome(first);
        const std::filesystem::path lockFile = dataFolder(first) / "bramlo.lock";
        writeText(lockFile, "");
        if (readOnlyFolder) std::filesystem::remove(lockFile);
        handToTheUser(first, lockFile);
        if (readOnlyFolder) {
            ASSERT_EQ(::chmod(dataFolder(first).c_str(), 0555), 0);
        } else {
            makeAnotherUsers(lockFile);
        }
        first.start();
        ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(first);
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("The lock file "))) << transcript(first);

        ProgramRun second(program, arguments);
        second.shareFoldersWith(first);
        asTheUser(second);
        second.start();
        const std::optional<int> status = second.waitForExit(30000);
        if (!status) endOnItsOwnBus(second);
        EXPECT_EQ(status, 1) << transcript(second);
        EXPECT_EQ(linesWith(second, QStringLiteral("Bramlo is already running")), 1) << transcript(second);
        EXPECT_EQ(linesWith(second, QStringLiteral("Launched: ")), 0) << transcript(second);
        EXPECT_TRUE(first.isRunning());
        endOnItsOwnBus(first);
        ::chmod(dataFolder(first).c_str(), 0700);
    }
}

// A start that reaches no running copy hands nothing over: it names what holds
// the data folder (its user's copy in another session, another user's copy,
// or without a bus any copy, with the process the kernel lists as holding the
// lock) and ends with 1, as the manual page says. Another user's copy needs
// root to start: there it is nobody's.
TEST(DataFolderTests, AStartThatReachesNoCopySaysWhatHoldsTheFolderAndEndsWithOne) {
    struct Case {
        const char* name;
        bool anotherUser;
        bool laterHasABus;
        const char* says;
    };
    const Case cases[] = {
        {"own copy in another session", false, true, "Bramlo is already running in another session (process "},
        {"own copy, no bus here", false, false, "but without a session bus this start can't ask it"},
        {"another user's copy", true, true, "is in use by another user's Bramlo (nobody, process "},
        {"another user's copy, no bus here", true, false, "is in use by another user's Bramlo (nobody, process "},
    };
    for (const Case& c : cases) {
        if (c.anotherUser && !isRoot()) continue;
        SCOPED_TRACE(c.name);
        const TemporaryFolder bus;
        auto [program, arguments] = onItsOwnBus(busConfig(bus));
        if (!c.anotherUser && program == QStringLiteral("setpriv")) {
            arguments = arguments.mid(arguments.indexOf(QStringLiteral("dbus-run-session")));
            program = arguments.takeFirst();
        }
        ProgramRun first(program, arguments);
        asTheUser(first);
        answeredWelcome(first);
        if (c.anotherUser) handToTheUser(first);
        first.start();
        ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(first);

        ProgramRun second(bramlo);
        second.shareFoldersWith(first);
        if (!c.laterHasABus)
            second.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                  QStringLiteral("unix:path=/nonexistent/bramlo-no-bus"));
        second.start();
        const std::optional<int> status = second.waitForExit(30000);
        EXPECT_EQ(status, 1) << transcript(second);
        EXPECT_EQ(linesWith(second, QString::fromUtf8(c.says)), 1) << transcript(second);
        EXPECT_EQ(linesWith(second, QStringLiteral("Launched: ")), 0) << transcript(second);
        const QStringList said = second.errorLines().filter(QStringLiteral("process "));
        const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("process (\\d+)")).match(said.value(0));
        ASSERT_TRUE(named.hasMatch()) << transcript(second);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(std::filesystem::path("/proc") / named.captured(1).toStdString() /
                                                    "exe",
                                                error),
                  std::filesystem::path(bramlo.toStdString()));
        EXPECT_TRUE(first.isRunning());
        endOnItsOwnBus(first);
    }
}

// What the panel shows is what the next start shows, or the panel said why
// not before it was lost. Each fault a user, a sync tool or a second copy
// does to the data while the program runs, with or without a change after
// it, ended by Quit in the panel or by SIGTERM (a logout), then started again.

// The counts in the last line with "Launched: " or "Ending: " (`prefix`): reminders, to-dos.
std::optional<std::pair<int, int>> countsLogged(const ProgramRun& run, const QString& prefix) {
    const QStringList lines = run.errorLines().filter(prefix);
    if (lines.isEmpty()) return std::nullopt;
    const QString& line = lines.last();
    const QStringList words = line.mid(line.indexOf(prefix) + prefix.size()).split(' ');
    if (words.size() < 3) return std::nullopt;
    return std::make_pair(words[0].toInt(), words[2].toInt());
}

Todo todoTitled(std::string title) {
    return Todo(Uuid::random(), std::move(title), false, std::nullopt, std::nullopt, 0, Date::now());
}

std::string documentWith(const std::string& title) {
    return encodeStoreContents(StoreContents{1, {reminderDueIn(7200, title)}, {}});
}

// Opens the panel as a later start does (it asks the running copy), then
// clicks Quit, the last button of the footer at its bottom right corner.
void quitFromThePanel(ProgramRun& run) {
    ProgramRun opener(bramlo);
    opener.shareFoldersWith(run);
    opener.start();
    ASSERT_EQ(opener.waitForExit(30000), 0) << transcript(opener);
    const auto panel = run.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow"));
    ASSERT_TRUE(panel) << transcript(run);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == panel->id; })) << transcript(run);
    const QRect frame = frameOf(panel->id);
    shell(QStringLiteral("xdotool mousemove 1 1 sleep 0.2 mousemove %1 %2 sleep 0.3 click 1")
              .arg(frame.right() - 26)
              .arg(frame.bottom() - 21));
}

struct Scene {
    ProgramRun& first;
    // A second copy, on a bus of its own, where the fault brings one.
    std::unique_ptr<ProgramRun> second;
    TemporaryFolder bus;

    std::filesystem::path home() const { return first.dataHome(); }
    std::filesystem::path folder() const { return dataFolder(first); }
    std::filesystem::path file() const { return dataFile(first); }
};

struct DataFault {
    const char* name;
    std::function<void(Scene&)> apply;
    // What the first copy's log says when what the next start shows can't
    // be what its panel showed; none where it must be the same.
    const char* saidWhy = nullptr;
    // Extra checks once everything has ended, before the next start.
    std::function<void(const Scene&)> check = [](const Scene&) {};
    // Done before the program starts, which then runs as an unprivileged
    // user on a bus of its own (permission bits don't stop root).
    bool beforeStart = false;
    // The program writes the file again at once, before anything else happens.
    bool writtenAtOnce = true;
    // The reminders and to-dos shown once the program followed the fault, before any change.
    std::pair<int, int> shown = {2, 1};
};

std::vector<DataFault> dataFaults() {
    return {
        {"folder removed", [](Scene& s) { std::filesystem::remove_all(s.folder()); }},
        {"file deleted", [](Scene& s) { std::filesystem::remove(s.file()); }},
        {"file truncated", [](Scene& s) { std::filesystem::resize_file(s.file(), 0); }},
        {"file replaced by a folder",
         [](Scene& s) {
             std::filesystem::remove(s.file());
             writeText(s.file() / "inside", "kept");
         }},
        {"parent folder removed", [](Scene& s) { std::filesystem::remove_all(s.home()); }},
        {"folder renamed away and back 200 times",
         [](Scene& s) {
             ASSERT_EQ(shell(QStringLiteral("cd '%1' && for i in $(seq 200); do mv Bramlo Bramlo.away; "
                                            "mv Bramlo.away Bramlo; done")
                                 .arg(QString::fromStdString(s.home().string()))),
                       0);
         },
         nullptr,
         [](const Scene& s) {
             // Never chased into nesting: the loop ends with the folder in
             // place, so a folder by the loop's other name is one moved inside.
             for (const auto& entry : std::filesystem::recursive_directory_iterator(s.home()))
                 EXPECT_NE(entry.path().filename(), "Bramlo.away") << entry.path();
         },
         false, false},
        {"lock lost to a second copy",
         [](Scene& s) {
             ::kill(static_cast<pid_t>(s.first.pid()), SIGSTOP);
             std::filesystem::rename(s.folder(), s.home() / "Bramlo.away");
             writeText(s.file(), documentWith("T from second"));
             s.second = std::make_unique<ProgramRun>(QStringLiteral("dbus-run-session"),
                                                     QStringList{QStringLiteral("--config-file=") +
                                                                     QString::fromStdString(busConfig(s.bus).string()),
                                                                 QStringLiteral("--"), bramlo});
             s.second->shareFoldersWith(s.first);
             s.second->setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
             s.second->start();
             const bool launched =
                 s.second->waitForErrorLine(QStringLiteral("Launched: 1 reminders"), 30000).has_value();
             ::kill(static_cast<pid_t>(s.first.pid()), SIGCONT);
             ASSERT_TRUE(launched) << transcript(*s.second);
             ASSERT_TRUE(s.first.waitForErrorLine(QStringLiteral("another copy has locked"))) << transcript(s.first);
         },
         "Couldn't save the data file (Another copy of Bramlo took the data folder",
         [](const Scene& s) { EXPECT_EQ(titlesIn(s.file()), std::vector<std::string>{"T from second"}); }, false,
         false},
        {"folder swapped for a link to another data file",
         [](Scene& s) {
             writeText(s.home() / "synced" / "Bramlo.json", documentWith("from the other machine"));
             std::filesystem::rename(s.folder(), s.home() / "Bramlo.away");
             std::filesystem::create_symlink("synced", s.folder());
             ASSERT_TRUE(s.first.waitForErrorLine(QStringLiteral("it is shown as it is now: 1 reminders, 0 todos")))
                 << transcript(s.first);
         },
         nullptr,
         [](const Scene& s) {
             EXPECT_EQ(std::filesystem::read_symlink(s.folder()), "synced");
             const std::vector<std::string> titles = titlesIn(s.file());
             EXPECT_NE(std::find(titles.begin(), titles.end(), "from the other machine"), titles.end());
         },
         false, false, {1, 0}},
        {"file unreadable", [](Scene& s) { ASSERT_EQ(::chmod(s.file().c_str(), 0), 0); }, "Storage unavailable: ",
         [](const Scene& s) {
             ::chmod(s.file().c_str(), 0600);
             EXPECT_EQ(titlesIn(s.file()), (std::vector<std::string>{"Call the bank", "Water plants"}));
         },
         true, false},
    };
}

enum class Ending { quitInThePanel, sigterm };

struct DataTruthCase {
    DataFault fault;
    bool changeAfter;
    Ending ending;
};

std::vector<DataTruthCase> dataTruthCases() {
    std::vector<DataTruthCase> cases;
    for (const DataFault& fault : dataFaults()) {
        for (const bool change : {false, true}) {
            // A copy on a bus of its own can't be asked to open its panel: SIGTERM alone.
            for (const Ending ending : {Ending::quitInThePanel, Ending::sigterm}) {
                if (fault.beforeStart && ending == Ending::quitInThePanel) continue;
                cases.push_back({fault, change, ending});
            }
        }
    }
    return cases;
}

void PrintTo(const DataTruthCase& c, std::ostream* out) {
    *out << c.fault.name << (c.changeAfter ? ", a change" : "")
         << (c.ending == Ending::sigterm ? ", SIGTERM" : ", Quit");
}

// A test name from a case's words: letters and digits, "_" for the rest.
std::string testName(std::string words, Ending ending) {
    words += ending == Ending::sigterm ? " then SIGTERM" : " then Quit";
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return words;
}

std::string caseName(const ::testing::TestParamInfo<DataTruthCase>& info) {
    return testName(std::string(info.param.fault.name) + (info.param.changeAfter ? " then a change" : ""),
                    info.param.ending);
}

class DataTruth : public ::testing::TestWithParam<DataTruthCase> {};

TEST_P(DataTruth, TheNextStartShowsWhatThePanelShowedOrThePanelSaidWhyNot) {
    const DataTruthCase& c = GetParam();
    const TemporaryFolder ownBus;
    std::unique_ptr<ProgramRun> run;
    if (c.fault.beforeStart) {
        const auto [program, arguments] = onItsOwnBus(busConfig(ownBus));
        run = std::make_unique<ProgramRun>(program, arguments);
        asTheUser(*run);
    } else {
        run = std::make_unique<ProgramRun>(bramlo);
    }
    ProgramRun& first = *run;
    answeredWelcome(first);
    writeText(dataFile(first), encodeStoreContents(StoreContents{1,
                                                                 {reminderDueIn(7200, "Water plants"),
                                                                  reminderDueIn(9000, "Call the bank")},
                                                                 {todoTitled("milk")}}));
    Scene scene{first, nullptr, {}};
    if (c.fault.beforeStart) {
        handToTheUser(first);
        c.fault.apply(scene);
    }
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(first);
    if (!c.fault.beforeStart) c.fault.apply(scene);
    if (HasFatalFailure()) return;
    // Not left to the next change or to Quit, which may never come (a crash,
    // a lost display): what the panel shows is on disk again at once.
    if (c.fault.writtenAtOnce) {
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("it is written again"))) << transcript(first);
        EXPECT_EQ(titlesIn(dataFile(first)), (std::vector<std::string>{"Call the bank", "Water plants"}));
    }

    if (c.changeAfter) {
        const qsizetype before = linesWith(first, QStringLiteral("Quick add "));
        quickAddWithAltSpace(first, QStringLiteral("ghost in 2 hours"));
        ASSERT_TRUE(waitUntil([&] { return linesWith(first, QStringLiteral("Quick add ")) > before; }))
            << transcript(first);
    }
    if (c.ending == Ending::quitInThePanel) {
        quitFromThePanel(first);
        EXPECT_EQ(first.waitForExit(30000), 0) << transcript(first);
    } else if (c.fault.beforeStart) {
        endOnItsOwnBus(first);
    } else {
        ::kill(static_cast<pid_t>(first.pid()), SIGTERM);
        EXPECT_EQ(first.waitForExit(30000), 0) << transcript(first);
    }
    if (scene.second) endOnItsOwnBus(*scene.second);
    const std::optional<std::pair<int, int>> shown = countsLogged(first, QStringLiteral("Ending: "));
    ASSERT_TRUE(shown) << transcript(first);
    c.fault.check(scene);

    ProgramRun next(bramlo);
    next.shareFoldersWith(first);
    next.start();
    ASSERT_TRUE(next.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(next);
    const std::optional<std::pair<int, int>> found = countsLogged(next, QStringLiteral("Launched: "));
    ASSERT_TRUE(found) << transcript(next);
    next.stop();

    if (!c.fault.saidWhy) {
        EXPECT_EQ(*found, *shown) << transcript(first) << transcript(next);
        EXPECT_EQ(*shown, std::make_pair(c.fault.shown.first + (c.changeAfter ? 1 : 0), c.fault.shown.second))
            << transcript(first);
        EXPECT_EQ(linesWith(first, QStringLiteral("Couldn't save")), 0) << transcript(first);
    } else {
        EXPECT_GE(linesWith(first, QString::fromLatin1(c.fault.saidWhy)), 1) << transcript(first);
        // Refused, never shown as made: a change the file can't keep is not counted as shown.
        if (c.fault.beforeStart) {
            EXPECT_EQ(*shown, std::make_pair(0, 0)) << transcript(first);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFault, DataTruth, ::testing::ValuesIn(dataTruthCases()), caseName);

// Another program writes the data file while the program runs: a sync
// tool's rename, a restore or an editor writing in place, slowly or pausing
// halfway, a typo saved in place, and a rename landing between the program's
// last look and its own write. This copy is idle then, or holds a change the
// file doesn't have (made while the other program had the file open for
// writing, or the write the rename races). Ended by Quit or SIGTERM, then
// started again: the panel showed what the data file holds, and nothing of
// either writer is lost: it is in the data file or in a file beside it that
// the panel named.

// What the other writer does to the data file, and what is found after it.
struct OtherWriter {
    const char* name;
    // The file the other program writes (its whole text).
    std::function<std::string(const std::filesystem::path& file)> document;
    enum class Way { renamed, inPlace, pausingHalfway, racing } way;
    // What the program shows once it followed: its file taken, the same
    // records (nothing to take), or a damaged file set aside.
    enum class Then { taken, same, setAside } then;
    // Titles the other program's file holds, to be found after the next start.
    std::vector<std::string> titles;
};

const std::vector<std::string> ours{"Call the bank", "Water plants"};

// Compact, as another program wrote it: the program has never written the
// file it starts with, so the same records laid out anew are only known as
// the same by their records.
std::string startingDocument() {
    return Json::Value::parse(encodeStoreContents(StoreContents{
                                  1,
                                  {reminderDueIn(7200, "Water plants"), reminderDueIn(9000, "Call the bank")},
                                  {todoTitled("milk")}}))
        .dump();
}

// The data file as it is, plus a reminder: a laptop's copy synced over.
std::string withOneFromTheLaptop(const std::filesystem::path& file) {
    StoreContents contents = decodeStoreContents(readText(file));
    contents.reminders.push_back(reminderDueIn(7200, "From the laptop"));
    return encodeStoreContents(contents);
}

std::string withoutTheBank(const std::filesystem::path& file) {
    StoreContents contents = decodeStoreContents(readText(file));
    std::erase_if(contents.reminders, [](const Reminder& r) { return r.title == "Call the bank"; });
    return encodeStoreContents(contents);
}

// A backup from before: one reminder of its own; its to-do kept.
std::string aBackup(const std::filesystem::path& file) {
    StoreContents contents = decodeStoreContents(readText(file));
    contents.reminders = {reminderDueIn(7200, "From the backup")};
    return encodeStoreContents(contents);
}

std::string relaidOut(const std::filesystem::path& file) { return Json::Value::parse(readText(file)).dump(4); }

const char* const damagedText = "{\"reminders\": [ {\"title\": \"a typo";

std::vector<OtherWriter> otherWriters() {
    using Way = OtherWriter::Way;
    using Then = OtherWriter::Then;
    return {
        {"atomic replace adding", withOneFromTheLaptop, Way::renamed, Then::taken,
         {"Call the bank", "From the laptop", "Water plants"}},
        {"atomic replace removing", withoutTheBank, Way::renamed, Then::taken, {"Water plants"}},
        {"atomic replace laid out anew", relaidOut, Way::renamed, Then::same, ours},
        {"slow in place writer", aBackup, Way::inPlace, Then::taken, {"From the backup"}},
        {"writer pausing halfway", aBackup, Way::pausingHalfway, Then::taken, {"From the backup"}},
        {"damaged in place", [](const std::filesystem::path&) { return std::string(damagedText); }, Way::inPlace,
         Then::setAside, {}},
        {"replace racing our own write", withOneFromTheLaptop, Way::racing, Then::taken,
         {"Call the bank", "From the laptop", "Water plants"}},
    };
}

struct WriterCase {
    OtherWriter writer;
    bool holding;
    Ending ending;
};

std::vector<WriterCase> writerCases() {
    std::vector<WriterCase> cases;
    for (const OtherWriter& writer : otherWriters()) {
        for (const bool holding : {false, true}) {
            for (const Ending ending : {Ending::quitInThePanel, Ending::sigterm})
                cases.push_back({writer, holding, ending});
        }
    }
    return cases;
}

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.writer.name << (c.holding ? ", holding a change" : ", idle")
         << (c.ending == Ending::sigterm ? ", SIGTERM" : ", Quit");
}

std::string writerCaseName(const ::testing::TestParamInfo<WriterCase>& info) {
    return testName(std::string(info.param.writer.name) + (info.param.holding ? " holding a change" : " idle"),
                    info.param.ending);
}

// The reminders and to-dos in a data file; none while it can't be read.
std::optional<std::pair<int, int>> countsIn(const std::filesystem::path& file) {
    try {
        const StoreContents contents = decodeStoreContents(readText(file));
        return std::make_pair(int(contents.reminders.size()), int(contents.todos.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<std::filesystem::path> filesWith(const std::filesystem::path& folder, const std::string& part) {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : namesIn(folder))
        if (name.find(part) != std::string::npos) files.push_back(folder / name);
    return files;
}

QString quotedPath(const std::filesystem::path& path) { return QStringLiteral("'%1'").arg(QString::fromStdString(path.string())); }

// A shell that stands for the other program, started in the background. It
// waits at `gate` (a named pipe) where the real one would be slow, and
// touches `done` when it has closed the file.
void startInBackground(const QString& script, const std::filesystem::path& done) {
    ASSERT_EQ(shell(QStringLiteral("(%1; touch %2) >/dev/null 2>&1 &").arg(script, quotedPath(done))), 0);
}

class OtherWriterTruth : public ::testing::TestWithParam<WriterCase> {};

TEST_P(OtherWriterTruth, ThePanelShowsTheFileAndNothingOfEitherWriterIsLost) {
    const WriterCase& c = GetParam();
    using Way = OtherWriter::Way;
    using Then = OtherWriter::Then;
    const TemporaryFolder scratch;
    const std::filesystem::path gate = scratch / "gate";
    const std::filesystem::path done = scratch / "done";
    const std::filesystem::path theirs = scratch / "theirs.json";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);

    ProgramRun first(bramlo);
    answeredWelcome(first);
    const std::filesystem::path file = dataFile(first);
    writeText(file, startingDocument());
    if (c.writer.way == Way::racing) {
        first.setEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(BRAMLO_ARRIVING_RENAME));
        first.setEnvironment(QStringLiteral("BRAMLO_TEST_ARRIVING"), QString::fromStdString(theirs.string()));
        // A sanitized build wants its runtime first; the stand-in needs none.
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        first.setEnvironment(QStringLiteral("ASAN_OPTIONS"),
                             (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                 QStringLiteral("verify_asan_link_order=0"));
    }
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: 2 reminders, 1 todos"), 30000)) << transcript(first);
    const std::string document = c.writer.document(file);

    const auto changeHeld = [&] {
        const qsizetype before = linesWith(first, QStringLiteral("Quick add "));
        quickAddWithAltSpace(first, QStringLiteral("ghost in 2 hours"));
        ASSERT_TRUE(waitUntil([&] { return linesWith(first, QStringLiteral("Quick add ")) > before; }))
            << transcript(first);
    };
    const auto openGate = [&] {
        ASSERT_EQ(shell(QStringLiteral("echo go > %1").arg(quotedPath(gate))), 0);
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(done); })) << transcript(first);
    };
    switch (c.writer.way) {
    case Way::renamed:
        if (c.holding) {
            // An editor holds the file open for writing while the change is made.
            startInBackground(QStringLiteral("exec 3>>%1; read x < %2").arg(quotedPath(file), quotedPath(gate)), done);
            changeHeld();
            if (HasFatalFailure()) return;
            EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("Another program is writing"))) << transcript(first);
        }
        writeText(theirs, document);
        std::filesystem::rename(theirs, file);
        if (c.holding) openGate();
        break;
    case Way::inPlace:
    case Way::pausingHalfway: {
        writeText(theirs, document);
        const std::size_t half = c.writer.way == Way::pausingHalfway ? document.size() / 2 : 0;
        startInBackground(QStringLiteral("(head -c %1 %2; read x < %3; tail -c +%4 %2) > %5")
                              .arg(half)
                              .arg(quotedPath(theirs), quotedPath(gate))
                              .arg(half + 1)
                              .arg(quotedPath(file)),
                          done);
        if (c.holding) {
            changeHeld();
            if (HasFatalFailure()) return;
        } else {
            // Long enough for the program to look at the file mid-write, as it would at any moment.
            spin(1000);
        }
        openGate();
        break;
    }
    case Way::racing:
        // Lands as the program's next write puts its file in place: the
        // change, or the file written again after it was emptied.
        writeText(theirs, document);
        if (c.holding) {
            changeHeld();
            if (HasFatalFailure()) return;
        } else {
            std::filesystem::resize_file(file, 0);
        }
        break;
    }
    if (HasFatalFailure()) return;

    // What the program says once it followed the file.
    const bool keptBeside = c.writer.then == Then::taken && (c.holding || c.writer.way == Way::racing);
    if (keptBeside) {
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("this copy's are kept in"))) << transcript(first);
    } else if (c.writer.then == Then::taken) {
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("it is shown as it is now"))) << transcript(first);
    } else if (c.writer.then == Then::setAside) {
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("was found damaged and was moved to"))) << transcript(first);
    } else if (c.holding) {
        // Written by the next look at the folder or the next retry, whichever comes first.
        EXPECT_TRUE(first.waitForErrorLine(QStringLiteral("the changes kept in memory are on disk")))
            << transcript(first);
    }
    if (c.writer.then == Then::taken) {
        EXPECT_TRUE(waitUntil([&] { return titlesIn(file) == c.writer.titles; })) << transcript(first);
    }

    if (c.ending == Ending::quitInThePanel) {
        quitFromThePanel(first);
        EXPECT_EQ(first.waitForExit(30000), 0) << transcript(first);
    } else {
        ::kill(static_cast<pid_t>(first.pid()), SIGTERM);
        EXPECT_EQ(first.waitForExit(30000), 0) << transcript(first);
    }

    // What the panel showed last is what the data file holds.
    const std::optional<std::pair<int, int>> shown = countsLogged(first, QStringLiteral("Ending: "));
    ASSERT_TRUE(shown) << transcript(first);
    EXPECT_EQ(countsIn(file), shown) << transcript(first);
    std::vector<std::string> expected = c.writer.then == Then::taken ? c.writer.titles : ours;
    if (c.holding && c.writer.then != Then::taken) expected.push_back("ghost");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titlesIn(file), expected) << transcript(first);

    // Nothing of this copy's is lost: what the other file lacks is beside it, named in the panel.
    const std::vector<std::filesystem::path> beside = filesWith(dataFolder(first), ".unsaved-");
    if (keptBeside) {
        ASSERT_EQ(beside.size(), 1u) << transcript(first);
        std::vector<std::string> held = ours;
        if (c.holding) held.push_back("ghost");
        std::sort(held.begin(), held.end());
        EXPECT_EQ(titlesIn(beside[0]), held);
        EXPECT_GE(linesWith(first, QString::fromStdString(beside[0].string())), 1) << transcript(first);
    } else {
        EXPECT_TRUE(beside.empty()) << transcript(first);
    }
    // Nor of the other's: a damaged file is set aside as it was written.
    const std::vector<std::filesystem::path> aside = filesWith(dataFolder(first), ".corrupt-");
    if (c.writer.then == Then::setAside) {
        ASSERT_EQ(aside.size(), 1u) << transcript(first);
        EXPECT_EQ(readText(aside[0]), damagedText);
    } else {
        EXPECT_TRUE(aside.empty()) << transcript(first);
    }
    EXPECT_EQ(linesWith(first, QStringLiteral("Quitting with changes that couldn't be saved")), 0) << transcript(first);

    ProgramRun next(bramlo);
    next.shareFoldersWith(first);
    next.start();
    ASSERT_TRUE(next.waitForErrorLine(QStringLiteral("Launched: "), 30000)) << transcript(next);
    EXPECT_EQ(countsLogged(next, QStringLiteral("Launched: ")), shown) << transcript(next);
    next.stop();
}

INSTANTIATE_TEST_SUITE_P(EachWriter, OtherWriterTruth, ::testing::ValuesIn(writerCases()), writerCaseName);

} // namespace
} // namespace bramlo::testing
