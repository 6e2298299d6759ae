#pragma once

// Every render test runs on Qt's offscreen platform inside one QApplication,
// created before the first test and kept to the end.

namespace bramlo::testing {

// Creates the application on first use; later calls do nothing.
void ensureRenderTestApp();

// Runs the event loop until `done` says so, or until a generous guard ends a
// run that would never finish; tests check what happened, never how long it took.
template <typename Done>
void processEventsUntil(Done done);

} // namespace bramlo::testing

#include <QCoreApplication>
#include <QElapsedTimer>

template <typename Done>
void bramlo::testing::processEventsUntil(Done done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
