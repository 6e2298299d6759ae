/*
 * Watches logind on the system bus for sleep signals, a sleep-delay inhibitor, and the session's
 * lock and active properties. When logind is absent or the session can't be resolved, the lock
 * state comes from the screen saver on the session bus instead. The inhibitor is a file
 * descriptor: holding it delays sleep and closing it lets sleep go ahead. It is therefore released
 * after willSleep and taken again on wake. Each bus call blocks for at most a second and never
 * starts a service.
 */
#include "Platform/linux/LoginSession.h"

#include "Platform/linux/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace bramlo {

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Start-up reads wait this long at most; logind answers in microseconds.
constexpr int callTimeoutMs = 1000;

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& member, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, member);
    message.setArguments(arguments);
    // Without auto-start, an absent service fails at once instead of being launched by the bus.
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, callTimeoutMs);
}

} // namespace

LoginSession::LoginSession(Events events, QObject* parent) : QObject(parent), events_(std::move(events)) {
    // The screen saver is watched only when logind gave no lock state; a false return that comes
    // after PrepareForSleep was connected still keeps the sleep signals.
    if (!watchLogind()) watchScreenSaver();
}

LoginSession::~LoginSession() { releaseSleepDelay(); }

bool LoginSession::watchLogind() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        PlatformLog::logOnce(Log::app(), "logind", "no system bus; sleep and wake won't be seen");
        return false;
    }
    // This first question doubles as a presence test: any reply other than a missing-service error
    // shows that logind runs, even an error saying the process has no session.
    QDBusMessage reply = call(bus, login1, managerPath, managerInterface, "GetSessionByPID", {uint(getpid())});
    // Without auto-start the bus answers NameHasNoOwner, with it ServiceUnknown.
    const bool missing = reply.type() == QDBusMessage::ErrorMessage &&
                         (reply.errorName() == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                          reply.errorName() == "org.freedesktop.DBus.Error.NameHasNoOwner");
    if (missing) {
        PlatformLog::logOnce(Log::app(), "logind", "logind isn't running; sleep and wake won't be seen");
        return false;
    }
    bus.connect(login1, managerPath, managerInterface, "PrepareForSleep", this, SLOT(onPrepareForSleep(bool)));
    takeSleepDelay();

    // Started outside the session (a user service), the process has none of its own.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const char* id = std::getenv("XDG_SESSION_ID");
        // XDG_SESSION_ID names the session when it is set; otherwise the literal "auto" is sent.
        reply = call(bus, login1, managerPath, managerInterface, "GetSession", {QString(id ? id : "auto")});
    }
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    sessionPath_ = reply.arguments().value(0).value<QDBusObjectPath>().path();
    bus.connect(login1, sessionPath_, propertiesInterface, "PropertiesChanged", this,
                SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
    // A program started on a locked screen must know it before it shows anything.
    QDBusMessage locked = call(bus, login1, sessionPath_, propertiesInterface, "Get", {sessionInterface, "LockedHint"});
    if (locked.type() != QDBusMessage::ReplyMessage) return false;
    // Properties.Get returns the value wrapped in a D-Bus variant, so it is unwrapped before the
    // conversion.
    locked_ = locked.arguments().value(0).value<QDBusVariant>().variant().toBool();
    return true;
}

void LoginSession::watchScreenSaver() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        PlatformLog::logOnce(Log::app(), "lock", "no session bus; the screen lock won't be seen");
        return;
    }
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    bus.connect(service, path, service, "ActiveChanged", this, SLOT(onScreenSaverActive(bool)));
    QDBusMessage active = call(bus, service, path, service, "GetActive", {});
    if (active.type() == QDBusMessage::ReplyMessage) {
        locked_ = active.arguments().value(0).toBool();
    } else {
        PlatformLog::logOnce(Log::app(), "lock",
                             "neither logind nor a screen saver tells the screen lock; it counts as unlocked");
    }
}

void LoginSession::takeSleepDelay() {
    // Taking is skipped while a delay is held, so two wakes in a row never hold two delays.
    if (inhibitor_ >= 0) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    QDBusMessage reply = call(bus, login1, managerPath, managerInterface, "Inhibit",
                              {"sleep", "Bramlo", "Saving reminders before sleep", "delay"});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        PlatformLog::logOnce(Log::app(), "inhibit",
                             "logind refused a sleep delay: " + reply.errorMessage().toStdString());
        return;
    }
    const auto handed = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    // The descriptor is duplicated with close-on-exec because the one the Qt wrapper holds goes
    // away with it; an invalid handle leaves no delay held.
    if (handed.isValid()) inhibitor_ = fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

void LoginSession::releaseSleepDelay() {
    if (inhibitor_ < 0) return;
    ::close(inhibitor_);
    inhibitor_ = -1;
}

void LoginSession::onPrepareForSleep(bool start) {
    if (start) {
        // willSleep runs before the delay is released, so the machine stays awake until it
        // returns.
        if (events_.willSleep) events_.willSleep();
        releaseSleepDelay();
    } else {
        // The delay is taken again before didWake, so one is already held when the next
        // PrepareForSleep arrives.
        takeSleepDelay();
        if (events_.didWake) events_.didWake();
    }
}

void LoginSession::onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != sessionInterface) return;
    if (changed.contains("LockedHint")) setLocked(changed.value("LockedHint").toBool());
    if (changed.contains("Active")) {
        const bool active = changed.value("Active").toBool();
        // active_ starts true, so a session that begins active fires nothing; only a change from
        // inactive to active calls becameActive.
        const bool becameActive = active && !active_;
        active_ = active;
        if (becameActive && events_.becameActive) events_.becameActive();
    }
}

void LoginSession::onScreenSaverActive(bool active) { setLocked(active); }

void LoginSession::setLocked(bool locked) {
    // A repeat of the current state is dropped here, which is what makes lockChanged fire only on
    // a change.
    if (locked == locked_) return;
    locked_ = locked;
    if (events_.lockChanged) events_.lockChanged(locked);
}

} // namespace bramlo
