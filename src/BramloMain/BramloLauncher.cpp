#include "BramloMain/BramloLauncher.h"

#include "Platform/linux/SingleInstance.h"

#include <QApplication>
#include <QMetaObject>

namespace bramlo {

AppController* BramloLauncher::controller_ = nullptr;

int BramloLauncher::run(QApplication& application, SingleInstance& instance, AppController::Environment environment) {
    // Owned by this frame, never by a static: when the display goes away, Qt
    // ends the process with exit() from inside exec(), and a static's
    // destructor would then tear windows down under a half-destroyed Qt. On
    // that path nothing of the controller is destroyed, which is safe:
    // everything the user did was saved when it was done.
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
    const int status = application.exec();
    // Its windows and tray item must go while the application still exists.
    instance.onActivate = nullptr;
    controller_ = nullptr;
    controller.reset();
    return status;
}

} // namespace bramlo
