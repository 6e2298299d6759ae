#pragma once

// Helpers for tests that run inside scripts/with-desktop.

#include "FailureEvidence.h"
#include "TestSupport/TimeScale.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>

namespace bramlo::testing {

// Runs the event loop until `done` holds; false after fifteen seconds (times
// the test time scale). Passing waits end at once; the long limit is for a
// machine busy with parallel builds.
template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs = 15000) {
    QDeadlineTimer deadline(scaledTimeout(timeoutMs));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the event loop run for a while, for checks that something did not
// happen. Never a way to wait for something that should: a busy machine can
// take longer than any fixed time (wait with waitUntil for the state instead).
inline void spin(int milliseconds) {
    // At least one round, however long the caller was held up getting here.
    QDeadlineTimer deadline(milliseconds);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (!deadline.hasExpired());
}

// Calls a fake service's control object (/org/bramlo/Control on the connection
// that owns `service`) and returns the reply's arguments; throws on error.
inline QVariantList control(QDBusConnection bus, const QString& service, const QString& interface,
                            const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, "/org/bramlo/Control", interface, member);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error((member + ": " + reply.errorMessage()).toStdString());
    return reply.arguments();
}

inline QJsonDocument controlJson(QDBusConnection bus, const QString& service, const QString& interface,
                                 const QString& member) {
    return QJsonDocument::fromJson(control(bus, service, interface, member).value(0).toString().toUtf8());
}

inline bool fakeRuns(const char* name) {
    const QString fakes = QString::fromLocal8Bit(qgetenv("BRAMLO_DESKTOP_FAKES"));
    return fakes.split(' ', Qt::SkipEmptyParts).contains(QString::fromLatin1(name));
}

} // namespace bramlo::testing
