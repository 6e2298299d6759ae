// Bramlo: a tray program without a main window. One copy per data file: a later
// start asks the running copy to open its panel and ends.

#include "AppCore/CommandLine.h"
#include "AppCore/Log.h"
#include "BramloMain/BramloLauncher.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "DesignSystem/ScrollToFocus.h"
#include "Online/AppVersion.h"
#include "Platform/linux/SingleInstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Installed, bramlo-notify sits beside bramlo; in the build tree the build says where it is.
std::string notifyProgram() {
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bramlo-notify")));
    if (beside.isExecutable()) return beside.absoluteFilePath().toStdString();
    return BRAMLO_BUILD_NOTIFY_PROGRAM;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// What --help and --version print, as any command does: on standard output,
// ending with 0 only when all of it got there (a full disk is said, not
// swallowed).
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::perror("bramlo: couldn't write to standard output");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bramlo;
    // Answered before anything starts: no display, no bus, no running copy asked.
    switch (CommandLine::request(std::vector<std::string>(argv, argv + argc))) {
    case CommandLine::Request::help: return print(CommandLine::usage());
    case CommandLine::Request::version: return print(CommandLine::versionLine(AppVersion::current()));
    case CommandLine::Request::start: break;
    }
    // Tests read the log on standard error even where a journal would take it.
    if (isSet("BRAMLO_LOG_STDERR")) Log::setSink(std::make_shared<StreamLogSink>());
    // Only X11 lets a window sit at a screen edge, stay on top and pass clicks
    // through around the buddy: on Wayland, run through XWayland.
    if (isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");

    // Qt takes its own options out of argv; the launch options are read from all of them.
    const std::vector<std::string> arguments(argv, argv + argc);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bramlo"));
    QApplication::setDesktopFileName(QStringLiteral("bramlo"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's image code borrows pooled threads for large conversions and scaling,
    // as when the buddy's artwork is first drawn. They leave soon after rather
    // than half a minute later, in the middle of a quiet stretch.
    QThreadPool::globalInstance()->setExpiryTimeout(5000);

    // Before the data file is opened: two copies must never write one file.
    SingleInstance instance(QDBusConnection::sessionBus(),
                            SingleInstance::standardLockFile().value_or(std::filesystem::path()));
    const SingleInstance::Claim claim = instance.claim();
    if (claim.role != SingleInstance::Role::first) {
        std::fprintf(stderr, "%s\n", claim.message.toLocal8Bit().constData());
        return claim.exitCode();
    }

    installQtArtworkDecoder();
    // Every window's scroll areas, present and to come, keep the keyboard in sight.
    scrollAreasFollowFocus();
    return BramloLauncher::run(application, instance, {arguments, notifyProgram()});
}
