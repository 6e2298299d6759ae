#pragma once

#include "BramloApp/controller/AppController.h"

#include <memory>

class QApplication;

namespace bramlo {

class SingleInstance;

// Makes the one controller, keeps it for the life of the process, starts it
// and runs the event loop.
struct BramloLauncher {
    BramloLauncher() = delete;

    // `instance` is this copy's claim on the session; a later copy's request
    // to open the panel reaches the controller through it.
    static int run(QApplication& application, SingleInstance& instance, AppController::Environment environment);

    static AppController* controller() { return controller_.get(); }

private:
    static std::unique_ptr<AppController> controller_;
};

} // namespace bramlo
