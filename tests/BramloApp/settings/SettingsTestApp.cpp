// Every settings test runs inside one offscreen GUI application, created
// before the first test and kept to the end; no display is needed.

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class SettingsTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "BramloSettingsTests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new SettingsTestEnvironment);

} // namespace
