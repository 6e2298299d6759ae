#include "Platform/linux/FocusStatus.h"

#include "Platform/linux/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace bramlo {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FocusStatus::FocusStatus(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    read();
}

void FocusStatus::read() {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({service, QStringLiteral("Inhibited")});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *call;
        const QVariant value = reply.isError() ? QVariant() : reply.value().variant();
        known_ = value.metaType().id() == QMetaType::Bool;
        inhibited_ = known_ && value.toBool();
        if (!known_)
            PlatformLog::logOnce(Log::app(), "focus",
                                 "the notification server doesn't tell do-not-disturb; Focus is unknown");
    });
}

void FocusStatus::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated) {
    if (interface != service) return;
    if (changed.contains("Inhibited")) {
        known_ = true;
        inhibited_ = changed.value("Inhibited").toBool();
    } else if (invalidated.contains("Inhibited")) {
        read();
    }
}

} // namespace bramlo
