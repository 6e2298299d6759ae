#include "PlatformTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

void makeApplication() {
    if (QCoreApplication::instance()) return;
#ifndef BRAMLO_DESKTOP_TESTS
    // Icons and texts must not depend on a display, nor on the desktop's scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    static int argc = 1;
    static char name[] = "PlatformTests";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
}

class PlatformTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { makeApplication(); }
};

// Registered before main runs, so the application exists before any test, and
// never while the tests are merely listed.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlatformTestEnvironment);

} // namespace
} // namespace bramlo::testing
