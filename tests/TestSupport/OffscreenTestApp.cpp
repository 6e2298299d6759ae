// Linked into a test program, it runs every test inside one offscreen GUI
// application, created before the first test and deleted after the last; no
// display is needed. The settings and the online tests use it.

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class OffscreenTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "BramloOffscreenTests";
        static char* argv[] = {name, nullptr};
        application_ = new QGuiApplication(argc, argv);
    }

    // The application goes before the process exits, as the program's does.
    // Qt stops the helpers that outlive every request with it (the threads
    // that look up host names); left to the end of the process, a lookup
    // still running reads what the exit has already freed.
    void TearDown() override {
        // What a test left to be deleted later (a finished download's network
        // connection, with its thread) goes first, as the event loop would
        // have done it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete application_;
        application_ = nullptr;
    }

private:
    QGuiApplication* application_ = nullptr;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new OffscreenTestEnvironment);

} // namespace
