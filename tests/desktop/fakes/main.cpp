// bramlo-fake-desktop SERVICE...: hosts the named fake services (notifications,
// watcher, systemd, portal, logind, screensaver, mutteridle) until killed. Prints "ready" once all of
// them own their names; scripts/with-desktop waits for that line.

#include "Fakes.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <map>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::map<std::string, void (*)()> services{
        {"notifications", bramlo::fakes::startNotifications},
        {"watcher", bramlo::fakes::startWatcher},
        {"systemd", bramlo::fakes::startSystemd},
        {"portal", bramlo::fakes::startPortal},
        {"logind", bramlo::fakes::startLogind},
        {"screensaver", bramlo::fakes::startScreenSaver},
        {"mutteridle", bramlo::fakes::startMutterIdle},
    };
    try {
        for (int i = 1; i < argc; ++i) {
            auto service = services.find(argv[i]);
            if (service == services.end()) {
                std::fprintf(stderr, "bramlo-fake-desktop: unknown service %s\n", argv[i]);
                return 2;
            }
            service->second();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bramlo-fake-desktop: %s\n", error.what());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    // Whoever waited for the line has stopped reading.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return app.exec();
}
