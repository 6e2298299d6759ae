#include "TestSupport/RenderTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

class RenderTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { ensureRenderTestApp(); }
};

// Registered before main runs, so the application exists before any test, and
// never while the tests are merely listed.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new RenderTestEnvironment);

} // namespace

void ensureRenderTestApp() {
    if (QCoreApplication::instance()) return;
    // Renders must not depend on a display, nor on the desktop's scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    static int argc = 1;
    static char name[] = "RenderTests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace bramlo::testing
