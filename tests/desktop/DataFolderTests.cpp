// The whole program while its data folder is tampered with: the lock file
// deleted under a running copy, the data file a link into a folder that isn't
// mounted, the data folder removed while the program runs. Read through the
// log and the files on disk; quick add typed with real keys (xdotool).

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "Reminders/Reminder.h"
#include "TestSupport/ProgramRun.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

int shell(const QString& command) { return std::system(command.toLocal8Bit().constData()); }

qsizetype linesWith(const ProgramRun& run, const QString& text) { return run.errorLines().filter(text).size(); }

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// Ends what a wrapper started (the program and the bus of dbus-run-session):
// killing the wrapper alone would leave them running.
void endChildrenOf(qint64 pid) {
    const std::string id = std::to_string(pid);
    std::ifstream children("/proc/" + id + "/task/" + id + "/children");
    for (pid_t child = 0; children >> child;) ::kill(child, SIGTERM);
}

void quickAddWithAltSpace(ProgramRun& run, const QString& text) {
    const qsizetype before = linesWith(run, QStringLiteral("Peek: quickAdd"));
    shell(QStringLiteral("xdotool mousemove 7 7 mousemove 9 9 key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: quickAdd")) > before; }, 10000))
        << transcript(run);
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    // The field takes the keyboard once the bubble is out.
    ASSERT_TRUE(waitUntil([&] {
        QProcess focus;
        focus.start(QStringLiteral("xdotool"), {"getwindowfocus", "-f"});
        focus.waitForFinished(10000);
        return QString::fromUtf8(focus.readAllStandardOutput()).trimmed().toULong() == peek->id;
    })) << "the peek never took the keyboard: "
        << transcript(run);
    spin(1000);
    shell(QStringLiteral("xdotool type --delay 20 '%1' && xdotool key Return").arg(text));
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

    ProgramRun second(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), bramlo});
    second.shareFoldersWith(first);
    second.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
    second.start();
    const std::optional<int> status = second.waitForExit(30000);
    // A second copy that runs after all is ended here with its bus, not left behind.
    if (!status) endChildrenOf(second.pid());
    EXPECT_EQ(status, 0) << transcript(second);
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

} // namespace
} // namespace bramlo::testing
