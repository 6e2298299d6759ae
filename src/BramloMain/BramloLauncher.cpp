#include "BramloMain/BramloLauncher.h"

#include "Platform/linux/SingleInstance.h"

#include <QApplication>
#include <QMetaObject>

namespace bramlo {

std::unique_ptr<AppController> BramloLauncher::controller_;

int BramloLauncher::run(QApplication& application, SingleInstance& instance, AppController::Environment environment) {
    controller_.reset();
    controller_ = std::make_unique<AppController>(std::move(environment));
    // The request comes in a D-Bus call: answer it first, open the panel on the next turn.
    instance.onActivate = [&application] {
        QMetaObject::invokeMethod(
            &application,
            [] {
                if (controller_) controller_->openMenuPanel();
            },
            Qt::QueuedConnection);
    };
    controller_->applicationDidFinishLaunching();
    const int status = application.exec();
    // Its windows and tray item must go while the application still exists;
    // everything the user did was saved when it was done.
    controller_.reset();
    return status;
}

} // namespace bramlo
