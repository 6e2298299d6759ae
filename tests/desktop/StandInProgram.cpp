// A tiny stand-in for Bramlo, for the tests of the program harness: it logs
// its launch line as the program does, shows one titled window whose role is
// its objectName, prints its data folder on standard output, and runs until it
// is stopped. With "--exit N" it logs and ends at once with status N.

#include "AppCore/Log.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    using namespace bramlo;
    if (std::getenv("BRAMLO_LOG_STDERR") != nullptr) Log::setSink(std::make_shared<StreamLogSink>());
    QApplication app(argc, argv);
    Log::app().info("Launched: %ld reminders, %ld todos, waiting %ld", 0, 0, 0);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::printf("data: %s\n", dataHome != nullptr ? dataHome : "");
    std::fflush(stdout);
    if (argc > 2 && std::strcmp(argv[1], "--exit") == 0) return std::atoi(argv[2]);

    QLabel window(QStringLiteral("Stand-in"));
    window.setObjectName(QStringLiteral("BramloStandInWindow"));
    window.setWindowRole(window.objectName());
    window.setWindowTitle(QStringLiteral("Bramlo stand-in"));
    window.resize(240, 120);
    window.show();
    return app.exec();
}
