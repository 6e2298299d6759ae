// Bramlo: a tray program without a main window. One copy per data file: a later
// start asks the running copy to open its panel and ends.

#include "AppCore/AppSettings.h"
#include "AppCore/CommandLine.h"
#include "AppCore/DeveloperSettings.h"
#include "AppCore/LaunchOptions.h"
#include "AppCore/Log.h"
#include "BramloMain/BramloLauncher.h"
#include "BramloMain/DisplayCheck.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "DesignSystem/ScrollToFocus.h"
#include "Online/AppVersion.h"
#include "Online/UpdateChecker.h"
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

// The "-name value" options of the program's own: the launch options, and the
// settings keys an argument may lie over for one run.
std::vector<std::string> ownOptions() {
    using namespace bramlo;
    std::vector<std::string> names(LaunchOptions::names.begin(), LaunchOptions::names.end());
    for (const std::string_view key :
         {AppSettings::Key::personality, AppSettings::Key::focusMode, AppSettings::Key::peekEdge,
          AppSettings::Key::buddyID, AppSettings::Key::hasCompletedWelcome, AppSettings::Key::appIcon,
          DeveloperSettings::debugFPSKey, DeveloperSettings::renderModeKey, UpdateChecker::skippedKey,
          UpdateChecker::lastCheckKey}) {
        // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
        std::string name(1, '-');
        name += key;
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bramlo;
    // Qt takes its own options out of argv; the launch options are read from all of them.
    const std::vector<std::string> arguments(argv, argv + argc);
    // Answered before anything starts: no display, no bus, no running copy asked.
    const std::vector<std::string> options = ownOptions();
    const CommandLine::Reading reading = CommandLine::read(arguments, std::vector<std::string_view>(options.begin(),
                                                                                                    options.end()));
    switch (reading.request) {
    case CommandLine::Request::help: return print(CommandLine::usage());
    case CommandLine::Request::version: return print(CommandLine::versionLine(AppVersion::current()));
    case CommandLine::Request::refused: std::fputs(CommandLine::refusal(reading.problem).c_str(), stderr); return 2;
    case CommandLine::Request::start: break;
    }
    // Tests read the log on standard error even where a journal would take it.
    if (isSet("BRAMLO_LOG_STDERR")) Log::setSink(std::make_shared<StreamLogSink>());
    // Only X11 lets a window sit at a screen edge, stay on top and pass clicks
    // through around the buddy: on Wayland, run through XWayland.
    if (isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (const std::optional<std::string> problem = DisplayCheck::problem(arguments)) {
        std::fprintf(stderr, "bramlo: %s\n", problem->c_str());
        return 1;
    }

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
