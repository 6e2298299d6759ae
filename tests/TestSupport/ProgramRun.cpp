/*
 * Drives one run of a program under test with QProcess and keeps what it writes. The constructor
 * builds the environment and wires both output channels to readLines, which splits incoming bytes
 * into complete lines. waitForLine, waitForWindow and waitForExit poll by running the caller's
 * event loop in short slices until a condition holds, the process ends or a scaled deadline
 * passes. Windows are found by running xdotool and xprop through runTool. setEnvironment and
 * shareFoldersWith only matter before start(), which copies the environment into the process.
 */
#include "TestSupport/ProgramRun.h"

#include "TestSupport/TimeScale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <stdexcept>

namespace bramlo::testing {
namespace {

// A helper's whole standard output, or nothing when it failed or hung.
std::optional<QString> runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // The five-second limit is fixed. A hung helper is killed and given a second to finish, and
    // the call returns nothing rather than partial output.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // A crashed helper yields nothing, while a nonzero exit code still returns its output.
    if (process.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One property's text from xprop's "NAME(TYPE) = "text"" line; empty when unset.
QString propertyText(const QString& xprop, const QString& name) {
    // With MultilineOption and the anchors, the pattern must match one whole line of xprop's
    // output. The name is escaped so it is taken literally, and the greedy capture runs to the
    // last quote on that line.
    const QRegularExpression line(QStringLiteral("^%1\\([^)]*\\) = \"(.*)\"$").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(xprop);
    if (!match.hasMatch()) return {};
    QString text = match.captured(1);
    // Undoes xprop's escaping, so a title shown as say \"hi\" becomes say "hi".
    text.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

// Delivers queued events for at most this many milliseconds, among them the readyRead signals that
// call readLines.
void runEventsFor(int milliseconds) { QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds); }

} // namespace

ProgramRun::ProgramRun(QString program, QStringList arguments)
    : program_(std::move(program)), arguments_(std::move(arguments)),
      environment_(QProcessEnvironment::systemEnvironment()), folders_(std::make_shared<TemporaryFolder>()) {
    // Both folders lie under one temporary folder held through folders_, so a run that shares it
    // keeps that object alive.
    dataHome_ = folders_->path() / "data";
    configHome_ = folders_->path() / "config";
    std::filesystem::create_directories(dataHome_);
    std::filesystem::create_directories(configHome_);
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dataHome_.string()));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(configHome_.string()));
    environment_.insert(QStringLiteral("BRAMLO_LOG_STDERR"), QStringLiteral("1"));
    // With process_ as the context object, the connections go with the process. Data arriving
    // during any wait is appended to this run's buffers.
    QObject::connect(&process_, &QProcess::readyReadStandardError, &process_,
                     [this] { readLines(QProcess::StandardError); });
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                     [this] { readLines(QProcess::StandardOutput); });
}

ProgramRun::~ProgramRun() {
    if (isRunning()) kill();
}

void ProgramRun::setEnvironment(const QString& name, const std::optional<QString>& value) {
    if (value) environment_.insert(name, *value);
    else environment_.remove(name);
}

void ProgramRun::shareFoldersWith(const ProgramRun& other) {
    folders_ = other.folders_;
    dataHome_ = other.dataHome_;
    configHome_ = other.configHome_;
    // Reinserted because the constructor already pointed these variables at this run's own
    // folders.
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dataHome_.string()));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(configHome_.string()));
}

void ProgramRun::start() {
    process_.setProcessEnvironment(environment_);
    // An unset or empty BRAMLO_PROGRAM_WRAPPER splits into no words, so takeFirst yields the
    // program itself. With "valgrind --quiet", takeFirst yields valgrind, and --quiet, the program
    // and its arguments follow as arguments.
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("BRAMLO_PROGRAM_WRAPPER"));
    command << program_ << arguments_;
    process_.start(command.takeFirst(), command);
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("couldn't start " + program_.toStdString() + ": " +
                                 process_.errorString().toStdString());
    }
}

void ProgramRun::readLines(QProcess::ProcessChannel channel) {
    process_.setReadChannel(channel);
    QByteArray& pending = channel == QProcess::StandardError ? pendingError_ : pendingOutput_;
    QStringList& lines = channel == QProcess::StandardError ? errorLines_ : outputLines_;
    // Bytes after the last newline stay pending until a later read completes the line. Reading ab,
    // a newline and cd yields the line ab and keeps cd.
    pending += process_.readAll();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        lines << QString::fromUtf8(pending.left(end));
        pending.remove(0, end + 1);
    }
}

std::optional<QString> ProgramRun::waitForLine(const QStringList& lines, const QString& text, int timeoutMs) {
    QDeadlineTimer deadline(scaledTimeout(timeoutMs));
    // checked survives across polls, so each line is tested once, and lines that readLines adds
    // during the wait are tested in order.
    qsizetype checked = 0;
    for (;;) {
        for (; checked < lines.size(); ++checked) {
            if (lines[checked].contains(text)) return lines[checked];
        }
        // When the program has ended or time is up, one last read catches output still in the
        // pipe. If that added lines, the loop scans them before giving up.
        if (!isRunning() || deadline.hasExpired()) {
            // What the program wrote just before it ended may still wait in the pipe.
            readLines(QProcess::StandardError);
            readLines(QProcess::StandardOutput);
            if (checked < lines.size()) continue;
            return std::nullopt;
        }
        runEventsFor(10);
        // Blocks up to 10 milliseconds for data on the current read channel, the one readLines
        // last set.
        process_.waitForReadyRead(10);
    }
}

std::optional<QString> ProgramRun::waitForErrorLine(const QString& text, int timeoutMs) {
    return waitForLine(errorLines_, text, timeoutMs);
}

std::optional<QString> ProgramRun::waitForOutputLine(const QString& text, int timeoutMs) {
    return waitForLine(outputLines_, text, timeoutMs);
}

std::vector<ProgramWindow> ProgramRun::windows() const {
    std::vector<ProgramWindow> found;
    // A process id only means something while the program runs, so an ended run reports no windows
    // without calling the helpers.
    if (!isRunning()) return found;
    // Qt puts _NET_WM_PID on its windows; only mapped ones count as shown.
    const std::optional<QString> ids = runTool(QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(pid())});
    if (!ids) return found;
    for (const QString& id : ids->split('\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        // Output lines that aren't a number are skipped rather than failing the whole listing.
        const unsigned long number = id.trimmed().toULong(&ok);
        if (!ok) continue;
        const std::optional<QString> properties = runTool(QStringLiteral("xprop"),
                                                          {QStringLiteral("-id"), id.trimmed(),
                                                           QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME"),
                                                           QStringLiteral("WM_WINDOW_ROLE")});
        if (!properties) continue;
        QString title = propertyText(*properties, QStringLiteral("_NET_WM_NAME"));
        // Falls back to WM_NAME when _NET_WM_NAME is unset or empty.
        if (title.isEmpty()) title = propertyText(*properties, QStringLiteral("WM_NAME"));
        found.push_back({number, title, propertyText(*properties, QStringLiteral("WM_WINDOW_ROLE"))});
    }
    return found;
}

template <typename Match>
std::optional<ProgramWindow> ProgramRun::waitForWindow(Match match, int timeoutMs) {
    QDeadlineTimer deadline(scaledTimeout(timeoutMs));
    for (;;) {
        for (const ProgramWindow& window : windows()) {
            if (match(window)) return window;
        }
        // Each pass runs xdotool and xprop anew. An ended run lists no windows, so once the
        // program has gone the wait returns nothing.
        if (!isRunning() || deadline.hasExpired()) return std::nullopt;
        runEventsFor(50);
    }
}

std::optional<ProgramWindow> ProgramRun::waitForWindowTitled(const QString& title, int timeoutMs) {
    return waitForWindow([&](const ProgramWindow& window) { return window.title == title; }, timeoutMs);
}

std::optional<ProgramWindow> ProgramRun::waitForWindowWithRole(const QString& role, int timeoutMs) {
    return waitForWindow([&](const ProgramWindow& window) { return window.role == role; }, timeoutMs);
}

std::optional<int> ProgramRun::waitForExit(int timeoutMs) {
    QDeadlineTimer deadline(scaledTimeout(timeoutMs));
    while (isRunning() && !deadline.hasExpired()) {
        runEventsFor(10);
        process_.waitForFinished(10);
    }
    if (isRunning()) return std::nullopt;
    // Reads what the program wrote just before exiting, so errorLines, outputLines and transcript
    // include it.
    readLines(QProcess::StandardError);
    readLines(QProcess::StandardOutput);
    // A crash or a kill gives nothing, so a returned code always comes from a normal exit.
    if (process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
}

void ProgramRun::stop() {
    if (!isRunning()) return;
    process_.terminate();
    // The wait after SIGTERM grows with the time scale, while kill's own 5-second wait does not.
    if (!process_.waitForFinished(scaledTimeout(5000))) kill();
}

void ProgramRun::kill() {
    if (!isRunning()) return;
    process_.kill();
    process_.waitForFinished(5000);
}

QString ProgramRun::transcript() const {
    QString text = program_ + QStringLiteral(" ") + arguments_.join(' ');
    text += QStringLiteral("\n-- standard error:\n") + errorLines_.join('\n');
    // A last line without a newline is still pending and is added here, so it reaches the failure
    // message.
    if (!pendingError_.isEmpty()) text += QStringLiteral("\n") + QString::fromUtf8(pendingError_);
    text += QStringLiteral("\n-- standard output:\n") + outputLines_.join('\n');
    if (!pendingOutput_.isEmpty()) text += QStringLiteral("\n") + QString::fromUtf8(pendingOutput_);
    return text;
}

} // namespace bramlo::testing
