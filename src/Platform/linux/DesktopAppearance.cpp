/*
 * Reads the desktop portal's color-scheme and enable-animations settings over the session bus and
 * keeps them current. The constructor connects to SettingChanged before it sends an asynchronous
 * ReadAll for the two namespaces, so changes made while ReadAll is pending still arrive. The first
 * answers and every later signal go through apply(), which stores a value and emits its change
 * signal only when the value differs from the stored one. settled_ turns true, and settled() is
 * emitted, once ReadAll returns or fails.
 */
#include "Platform/linux/DesktopAppearance.h"

#include "Platform/linux/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace bramlo {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");

using SettingsMap = QMap<QString, QVariantMap>;

// Portals differ in how many variants they wrap a value in.
QVariant unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {
    // Registers D-Bus marshalling for the nested map, so QDBusPendingReply<SettingsMap> can read
    // ReadAll's answer.
    qDBusRegisterMetaType<SettingsMap>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        PlatformLog::logOnce(Log::app(), "portal",
                             "no session bus; Reduce Motion stays off and there is no dark preference");
        // Nothing can answer, so the object counts as settled at once. settled() is not emitted
        // because nothing can be connected to it while the constructor runs.
        settled_ = true;
        return;
    }
    bus.connect(portalService, portalPath, settingsInterface, "SettingChanged", this,
                SLOT(onSettingChanged(QDBusMessage)));
    QDBusMessage readAll = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, "ReadAll");
    readAll.setArguments({QStringList{appearance, gnomeInterface}});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(readAll), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        // deleteLater and not delete, because the watcher is the sender of the signal being
        // handled.
        call->deleteLater();
        QDBusPendingReply<SettingsMap> reply = *call;
        if (reply.isError()) {
            PlatformLog::logOnce(Log::app(), "portal",
                                 "no desktop portal settings (" + reply.error().message().toStdString() +
                                     "); Reduce Motion stays off and there is no dark preference");
        } else {
            const SettingsMap settings = reply.value();
            // Every namespace and key pair goes to apply(), which ignores every key except the two
            // it knows.
            for (auto space = settings.begin(); space != settings.end(); ++space)
                for (auto entry = space.value().begin(); entry != space.value().end(); ++entry)
                    apply(space.key(), entry.key(), entry.value());
        }
        settled_ = true;
        emit settled();
    });
}

void DesktopAppearance::onSettingChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // SettingChanged carries a namespace, a key and a value, and a message of any other shape is
    // dropped.
    if (arguments.size() != 3) return;
    apply(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}

void DesktopAppearance::apply(const QString& nameSpace, const QString& key, const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    if (nameSpace == appearance && key == "color-scheme") {
        // 1 maps to dark, 2 to light, and anything else to no preference. That includes a value
        // that isn't a number, for which toUInt gives 0.
        const uint code = value.toUInt();
        const ColorScheme scheme = code == 1   ? ColorScheme::dark
                                   : code == 2 ? ColorScheme::light
                                               : ColorScheme::noPreference;
        if (scheme == colorScheme_) return;
        colorScheme_ = scheme;
        emit colorSchemeChanged(scheme);
    } else if (nameSpace == gnomeInterface && key == "enable-animations") {
        // The setting says whether animations are on, so reduceMotion is its inverse:
        // enable-animations false gives reduceMotion true.
        const bool reduce = !value.toBool();
        if (reduce == reduceMotion_) return;
        reduceMotion_ = reduce;
        emit reduceMotionChanged(reduce);
    }
}

} // namespace bramlo
