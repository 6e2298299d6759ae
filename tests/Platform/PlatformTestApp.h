#pragma once

// The platform tests run inside one QApplication, made before the first test
// and kept to the end. Unit tests use the offscreen platform; the desktop tests
// (built with BRAMLO_DESKTOP_TESTS) use the X display the test run started.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace bramlo::testing {

// Runs the event loop until `done` says so, or until a generous guard ends a
// run that would never finish; tests check what happened, never how long it took.
template <typename Done>
bool processEventsUntil(Done done, int guardMilliseconds = 20000) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < guardMilliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Runs the event loop for a while, to show that something does not happen.
inline void processEventsFor(int milliseconds) {
    // At least one round, however long the caller was held up getting here.
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < milliseconds);
}

} // namespace bramlo::testing
