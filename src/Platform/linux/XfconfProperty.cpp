/*
 * Keeps one Xfconf property's value in step with xfconfd over the session bus. The constructor
 * subscribes to PropertyChanged and PropertyRemoved, watches the service's owner and sends a first
 * GetProperty. fetch sends reads asynchronously, readSoon defers them as ReadPacing asks, and set
 * reports only real changes through onChange. fetches_ numbers the reads and goes up with every
 * matching signal, so an answer is applied only when nothing newer has arrived since it was sent.
 * inFlight_ and waiting_ keep a scheduled read from going out while another is under way.
 */
#include "Platform/linux/XfconfProperty.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QTimer>

namespace bramlo {

namespace {
const QString service = QStringLiteral("org.xfce.Xfconf");
const QString path = QStringLiteral("/org/xfce/Xfconf");
const QString interface = QStringLiteral("org.xfce.Xfconf");
const QString notFound = QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound");

QVariant unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

XfconfProperty::XfconfProperty(QString channel, QString property, QObject* parent, Timing timing)
    : QObject(parent), channel_(std::move(channel)), property_(std::move(property)), timing_(std::move(timing)),
      pacing_(timing_.intervals) {
    // Unset hooks fall back to the steady clock and a Qt single shot parented to this object, so
    // the timer dies with it.
    if (!timing_.now) timing_.now = [] { return ReadPacing::Clock::now(); };
    if (!timing_.after) {
        timing_.after = [this](std::chrono::milliseconds delay, std::function<void()> call) {
            QTimer::singleShot(delay, this, std::move(call));
        };
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is subscribed or read, and the property stays unread.
    if (!bus.isConnected()) return;
    // The slots receive every matching signal for the service and filter on channel and property
    // themselves.
    bus.connect(service, path, interface, "PropertyChanged", this, SLOT(onPropertyChanged(QDBusMessage)));
    bus.connect(service, path, interface, "PropertyRemoved", this, SLOT(onPropertyRemoved(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Gone or come, the value is read again; a read under way is answered by
    // the new owner or fails and is tried again.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        if (!inFlight_) readSoon();
    });
    fetch();
}

void XfconfProperty::readSoon() {
    if (waiting_) return;
    const std::chrono::milliseconds wait = pacing_.wait(timing_.now());
    // When the pacing already allows a read, it goes out at once instead of through a zero-length
    // timer.
    if (wait <= std::chrono::milliseconds(0)) return fetch();
    waiting_ = true;
    // The QPointer stops a timer that outlives this object from touching it.
    timing_.after(wait, [self = QPointer<XfconfProperty>(this)] {
        if (!self) return;
        self->waiting_ = false;
        if (!self->inFlight_) self->fetch();
    });
}

void XfconfProperty::fetch() {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, interface, "GetProperty");
    get.setArguments({channel_, property_});
    // Records the send time, which ReadPacing uses to space the next attempt.
    pacing_.sent(timing_.now());
    inFlight_ = true;
    // A change that arrives while a read is under way is newer than its answer.
    const unsigned fetch = ++fetches_;
    auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, fetch](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        inFlight_ = false;
        QDBusPendingReply<QDBusVariant> reply = *finished;
        // PropertyNotFound is a real answer, meaning the property is unset: it is read with no
        // value. Any other error means xfconfd couldn't answer.
        const bool answered = !reply.isError() || reply.error().name() == notFound;
        pacing_.finished(answered);
        // If read 3 is sent and a PropertyChanged then raises fetches_ to 4, the answer to read 3
        // is dropped because the signal's value is newer.
        if (fetch == fetches_) {
            if (!reply.isError()) set(true, unwrapped(reply.value().variant()));
            else if (answered) set(true, std::nullopt);
            else set(false, std::nullopt); // no xfconfd, and none could be started
        }
        // A change signal since proves the value is known: nothing to try again.
        if (!answered && fetch == fetches_) readSoon();
    });
}

void XfconfProperty::onPropertyChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // The signal carries channel, property and new value.
    if (arguments.size() != 3 || arguments[0].toString() != channel_ || arguments[1].toString() != property_) return;
    // Raising the counter makes any read under way stale.
    ++fetches_;
    set(true, unwrapped(arguments[2]));
}

void XfconfProperty::onPropertyRemoved(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // The removal signal carries only channel and property.
    if (arguments.size() != 2 || arguments[0].toString() != channel_ || arguments[1].toString() != property_) return;
    ++fetches_;
    set(true, std::nullopt);
}

void XfconfProperty::set(bool read, std::optional<QVariant> value) {
    // A call that repeats the current state returns early, so onChange runs only on a real change.
    if (read == read_ && value == value_) return;
    read_ = read;
    value_ = std::move(value);
    if (onChange) onChange();
}

} // namespace bramlo
