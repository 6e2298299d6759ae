/*
 * Polls the desktop for session idle time over D-Bus without blocking. A timer asks every refresh
 * interval and each seconds() call asks too. ask() keeps at most one call in flight, and it falls
 * back from the Mutter monitor to the screen saver interface when Mutter gives no usable reply. A
 * good reply stores the reading and restarts readingAge_.
 */
#include "Platform/linux/DesktopIdleTime.h"

#include "Platform/linux/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace bramlo {

namespace {

QDBusMessage callFor(DesktopIdleTime::Source source) {
    if (source == DesktopIdleTime::Source::mutter)
        return QDBusMessage::createMethodCall("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                                              "org.gnome.Mutter.IdleMonitor", "GetIdletime");
    return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", "GetSessionIdleTime");
}

} // namespace

DesktopIdleTime::DesktopIdleTime(Timing timing, QObject* parent) : QObject(parent), timing_(timing) {
    // Without a session bus no timer is made, so seconds() never asks and always returns nullopt.
    if (!QDBusConnection::sessionBus().isConnected()) return;
    timer_ = new QTimer(this);
    timer_->setInterval(timing_.refresh);
    timer_->setTimerType(Qt::CoarseTimer);
    // The source that answered last is asked again; until one has answered, Mutter is tried first.
    connect(timer_, &QTimer::timeout, this, [this] { ask(source_.value_or(Source::mutter)); });
    timer_->start();
    ask(Source::mutter);
}

std::optional<double> DesktopIdleTime::seconds() {
    if (timer_) ask(source_.value_or(Source::mutter));
    if (!reading_ || readingAge_.elapsed() >= timing_.staleAfter.count()) return std::nullopt;
    // With the default staleAfter, a reading of 30 s taken 10000 ms ago gives 40 s; once it is
    // 45000 ms old it gives nullopt.
    return *reading_ + readingAge_.elapsed() / 1000.0;
}

void DesktopIdleTime::ask(Source source) {
    // While a call is in flight, further asks do nothing, so a quick run of seconds() calls sends
    // only one request.
    if (asking_) return;
    asking_ = true;
    // The 5000 ms timeout makes finished fire even when a service never replies, so asking_ is
    // always cleared.
    auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(callFor(source), 5000), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, source](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        asking_ = false;
        const QDBusMessage reply = finished->reply();
        bool ok = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1;
        // Both answer in milliseconds: Mutter by its definition, and KDE's
        // screen saver although the interface names seconds. Reading seconds
        // as milliseconds errs towards "not idle", which never holds a
        // reminder back; the other way round it would hold every one.
        const qulonglong milliseconds = ok ? reply.arguments().front().toULongLong(&ok) : 0;
        if (ok) {
            answered(milliseconds / 1000.0, source);
        } else if (source == Source::mutter) {
            ask(Source::screenSaver);
        } else {
            // Both services failed, so the source is forgotten and the next ask starts with Mutter
            // again; the old reading is dropped as well.
            source_.reset();
            reading_.reset();
            PlatformLog::logOnce(Log::app(), "idle-wayland",
                                 "no idle time from the desktop on this Wayland session; idle counts as unknown");
        }
    });
}

void DesktopIdleTime::answered(double seconds, Source source) {
    source_ = source;
    reading_ = seconds;
    readingAge_.start();
}

} // namespace bramlo
