#pragma once

#include "BramloApp/controller/AppController.h"

#include <memory>

class QApplication;

namespace bramlo {

class SingleInstance;

// Makes the one controller, keeps it while the event loop runs, starts it
// and runs the event loop.
struct BramloLauncher {
    BramloLauncher() = delete;

    // `instance` is this copy's claim on the session; a later copy's request
    // to open the panel reaches the controller through it.
    static int run(QApplication& application, SingleInstance& instance, AppController::Environment environment);

    // The running controller; none before run() and after it returns.
    static AppController* controller() { return controller_; }

private:
    static AppController* controller_;
};

} // namespace bramlo
