#pragma once

// One run of a desktop program under test, inside the headless desktop that
// scripts/with-desktop started: the program gets data and configuration
// folders of its own, its standard error (the log) and standard output are
// kept line by line, its windows are found on the X server, and it is killed
// when the run ends. Waits run the caller's event loop and are bounded; a
// caller checks what happened, never how long it took.
//
// With BRAMLO_PROGRAM_WRAPPER set (a command line, such as valgrind's with its
// options), every program runs under that command, and the waits' limits grow
// by BRAMLO_TEST_TIME_SCALE (TestSupport/TimeScale.h).

#include "TestSupport/TemporaryFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace bramlo::testing {

// A mapped top-level window of the program.
struct ProgramWindow {
    unsigned long id = 0;
    QString title; // _NET_WM_NAME, else WM_NAME
    QString role;  // WM_WINDOW_ROLE: a Qt program sets it with QWidget::setWindowRole (we use the objectName)
};

class ProgramRun {
public:
    // Nothing starts before start(). The environment is this process's, with
    // XDG_DATA_HOME and XDG_CONFIG_HOME pointing at fresh folders of this run
    // and the log sent to standard error (BRAMLO_LOG_STDERR=1), so the run
    // sees it even on a machine with a journal.
    explicit ProgramRun(QString program, QStringList arguments = {});
    ~ProgramRun();

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Before start(): sets a variable, or removes it with nothing.
    void setEnvironment(const QString& name, const std::optional<QString>& value);
    // Runs a later run on the same folders (a second launch, a second instance).
    void shareFoldersWith(const ProgramRun& other);

    // Throws std::runtime_error when the program (or its wrapper) could not be started.
    void start();

    const std::filesystem::path& dataHome() const { return dataHome_; }
    const std::filesystem::path& configHome() const { return configHome_; }
    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

    // Complete lines so far.
    const QStringList& errorLines() const { return errorLines_; }
    const QStringList& outputLines() const { return outputLines_; }

    // Until a line of standard error (output) contains `text`, or the program
    // ends without one, or `timeoutMs` passes; the matching line.
    std::optional<QString> waitForErrorLine(const QString& text, int timeoutMs = 10000);
    std::optional<QString> waitForOutputLine(const QString& text, int timeoutMs = 10000);

    // The program's mapped windows now (found by its process id).
    std::vector<ProgramWindow> windows() const;
    // Until a mapped window with exactly this title (role) exists.
    std::optional<ProgramWindow> waitForWindowTitled(const QString& title, int timeoutMs = 10000);
    std::optional<ProgramWindow> waitForWindowWithRole(const QString& role, int timeoutMs = 10000);

    // Until the program has ended by itself; its exit status, or nothing when
    // it is still running or crashed.
    std::optional<int> waitForExit(int timeoutMs = 10000);
    // Asks the program to end (SIGTERM), then kills it if it doesn't.
    void stop();
    // Ends it at once (SIGKILL), as a crash would.
    void kill();

    // Everything the program wrote, for a failing test's message.
    QString transcript() const;

private:
    std::optional<QString> waitForLine(const QStringList& lines, const QString& text, int timeoutMs);
    template <typename Match>
    std::optional<ProgramWindow> waitForWindow(Match match, int timeoutMs);
    void readLines(QProcess::ProcessChannel channel);

    QString program_;
    QStringList arguments_;
    QProcessEnvironment environment_;
    std::shared_ptr<TemporaryFolder> folders_; // shared by runs on the same folders
    std::filesystem::path dataHome_;
    std::filesystem::path configHome_;
    QProcess process_;
    QByteArray pendingError_;
    QByteArray pendingOutput_;
    QStringList errorLines_;
    QStringList outputLines_;
};

} // namespace bramlo::testing
