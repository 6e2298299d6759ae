// The display going away under a running program, as at logout or when the X
// server dies: Qt's xcb layer ends the process with exit() from deep inside
// the event loop. Bramlo must end without a crash signal or a sanitizer report
// and without writing its data file.
//
// The program gets an X server of its own, so the test can take it away while
// the rest of the headless desktop (the buses and the fakes) stays.

#include "DesktopTest.h"
#include "Persistence/JSONFileStore.h"
#include "Reminders/Reminder.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);

// An Xvfb of the test's own; its display name once it accepts clients.
class OwnDisplay {
public:
    OwnDisplay() {
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: Xvfb picks a free display and writes its number to standard output when ready.
        // -noreset: the server would otherwise reset when its last client
        // leaves and drop a client connecting meanwhile.
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-noreset", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(10000)) return;
        waitUntil([&] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, 10000);
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (!number.isEmpty()) name_ = QStringLiteral(":") + number;
    }
    ~OwnDisplay() { goAway(); }

    const QString& name() const { return name_; }

    // The server dies at once, its clients' connections with it.
    void goAway() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished(5000);
    }

private:
    QProcess server_;
    QString name_;
};

QString onDisplay(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether the program has a mapped window with this role on `display`.
bool hasWindowWithRole(const QString& display, qint64 pid, const QString& role) {
    const QString ids = onDisplay(display, QStringLiteral("xdotool"),
                                  {"search", "--onlyvisible", "--pid", QString::number(pid)});
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
        const QString property = onDisplay(display, QStringLiteral("xprop"), {"-id", id.trimmed(), "WM_WINDOW_ROLE"});
        if (property.contains(QStringLiteral("\"") + role + QStringLiteral("\""))) return true;
    }
    return false;
}

bool saysSanitizerFound(const ProgramRun& run) {
    for (const QString& line : run.errorLines()) {
        if (line.contains(QStringLiteral("Sanitizer")) || line.contains(QStringLiteral("runtime error:")) ||
            line.contains(QStringLiteral("double free")) || line.contains(QStringLiteral("corrupted")))
            return true;
    }
    return false;
}

TEST(DisplayLossTests, TheProgramEndsWithoutACrashAndLeavesItsDataFileAsItWas) {
    OwnDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";

    ProgramRun run(bramlo);
    run.setEnvironment(QStringLiteral("DISPLAY"), display.name());
    const std::filesystem::path data = run.dataHome() / "Bramlo" / "Bramlo.json";
    {
        // One reminder an hour away: nothing falls due while the test runs.
        JSONFileStore store(data);
        store.upsert(Reminder(Uuid::random(), "Water the plants", std::nullopt, Date::now() + 3600, TimeZone::utc(),
                              RepeatRule::none, false, Date::now()));
    }
    writeText(run.configHome() / "Bramlo" / "settings.json", R"({"hasCompletedWelcome": true})");
    const std::string before = readText(data);
    const auto writtenBefore = std::filesystem::last_write_time(data);

    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 1 reminders"), 20000)) << run.transcript().toStdString();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: summary"), 20000)) << run.transcript().toStdString();
    // A second copy asks this one to open its panel: the peek's and the panel's
    // glass windows both exist when the display goes.
    ProgramRun second(bramlo);
    second.shareFoldersWith(run);
    second.setEnvironment(QStringLiteral("DISPLAY"), display.name());
    second.start();
    ASSERT_EQ(second.waitForExit(20000), 0) << second.transcript().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return hasWindowWithRole(display.name(), run.pid(), QStringLiteral("BramloMenuPanelWindow"));
    })) << run.transcript().toStdString();
    spin(500);
    ASSERT_TRUE(run.isRunning()) << run.transcript().toStdString();

    display.goAway();
    const std::optional<int> status = run.waitForExit(20000);
    ASSERT_FALSE(run.isRunning()) << "still running without a display";
    EXPECT_TRUE(status.has_value()) << "ended by a signal\n" << run.transcript().toStdString();
    EXPECT_FALSE(saysSanitizerFound(run)) << run.transcript().toStdString();
    EXPECT_EQ(readText(data), before);
    EXPECT_EQ(std::filesystem::last_write_time(data), writtenBefore);
}

} // namespace
} // namespace bramlo::testing
