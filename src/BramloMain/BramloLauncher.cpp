#include "BramloMain/BramloLauncher.h"

#include "AppCore/Log.h"
#include "Platform/linux/SingleInstance.h"
#include "Platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QMetaObject>

#include <exception>

namespace bramlo {
namespace {

// A logout, a kill or Ctrl+C ends the event loop like Quit, so the controller
// is torn down as usual. exit() rather than quit(): quit() asks every window
// first and gives up when one refuses, and a signal is not a question.
std::unique_ptr<TerminationSignals> endOnSignals() {
    try {
        return std::make_unique<TerminationSignals>([](int signal) {
            Log::app().info("Ending: %{public}s", TerminationSignals::name(signal));
            QCoreApplication::exit(0);
        });
    } catch (const std::exception& error) {
        // Bramlo runs all the same; a signal then ends it where it stands.
        Log::app().error("Signals: %{public}s", error.what());
        return nullptr;
    }
}

} // namespace

AppController* BramloLauncher::controller_ = nullptr;

int BramloLauncher::run(QApplication& application, SingleInstance& instance, AppController::Environment environment) {
    // Made before the controller and gone only after it: a signal while the
    // controller is torn down (where its last save runs) is one more call that
    // changes nothing, never the end of the process halfway through.
    const std::unique_ptr<TerminationSignals> endSignals = endOnSignals();
    // Owned by this frame, never by a static: when the display goes away, Qt
    // ends the process with exit() from inside exec(), and a static's
    // destructor would then tear windows down under a half-destroyed Qt. On
    // that path nothing of the controller is destroyed, which is safe:
    // everything the user did was saved when it was done.
    environment.dataFolder = &instance;
    auto controller = std::make_unique<AppController>(std::move(environment));
    controller_ = controller.get();
    // The request comes in a D-Bus call: answer it first, open the panel on the next turn.
    instance.onActivate = [&application] {
        QMetaObject::invokeMethod(
            &application,
            [] {
                if (controller_) controller_->openMenuPanel();
            },
            Qt::QueuedConnection);
    };
    controller->applicationDidFinishLaunching();
    // A signal handled in an event loop of the start-up itself found no loop
    // to end yet: the program ends without entering one.
    const int status = endSignals && endSignals->received() ? 0 : application.exec();
    // Its windows and tray item must go while the application still exists.
    instance.onActivate = nullptr;
    controller_ = nullptr;
    controller.reset();
    Log::app().info("Ended");
    return status;
}

} // namespace bramlo
