#include "Platform/linux/XfconfProperty.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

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

XfconfProperty::XfconfProperty(QString channel, QString property, QObject* parent)
    : QObject(parent), channel_(std::move(channel)), property_(std::move(property)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(service, path, interface, "PropertyChanged", this, SLOT(onPropertyChanged(QDBusMessage)));
    bus.connect(service, path, interface, "PropertyRemoved", this, SLOT(onPropertyRemoved(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty()) set(false, std::nullopt);
                else fetch();
            });
    fetch();
}

void XfconfProperty::fetch() {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, interface, "GetProperty");
    get.setArguments({channel_, property_});
    // A change that arrives while a read is under way is newer than its answer.
    const unsigned fetch = ++fetches_;
    auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, fetch](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (fetch != fetches_) return;
        QDBusPendingReply<QDBusVariant> reply = *finished;
        if (!reply.isError()) set(true, unwrapped(reply.value().variant()));
        else if (reply.error().name() == notFound) set(true, std::nullopt);
        else set(false, std::nullopt); // no xfconfd
    });
}

void XfconfProperty::onPropertyChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != channel_ || arguments[1].toString() != property_) return;
    ++fetches_;
    set(true, unwrapped(arguments[2]));
}

void XfconfProperty::onPropertyRemoved(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 2 || arguments[0].toString() != channel_ || arguments[1].toString() != property_) return;
    ++fetches_;
    set(true, std::nullopt);
}

void XfconfProperty::set(bool read, std::optional<QVariant> value) {
    if (read == read_ && value == value_) return;
    read_ = read;
    value_ = std::move(value);
    if (onChange) onChange();
}

} // namespace bramlo
