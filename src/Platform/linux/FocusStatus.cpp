/*
 * Picks one desktop-specific source from the desktop names given at construction, then asks the
 * notification server on the session bus for its Inhibited property without waiting, and listens
 * for its PropertiesChanged signal. Every source, including the Xfce and GNOME callbacks, ends in
 * sourceChanged(), which recomputes state() and calls onChange only when the combined value
 * differs from the last one reported. The first reading is stored without a callback.
 */
#include "Platform/linux/FocusStatus.h"

#include "Platform/linux/GSettingsBoolean.h"
#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/XfconfProperty.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <cstdlib>

namespace bramlo {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FocusStatus::FocusStatus(QObject* parent)
    : FocusStatus(QString::fromLocal8Bit(std::getenv("XDG_CURRENT_DESKTOP")), parent) {}

FocusStatus::FocusStatus(const QString& currentDesktop, QObject* parent) : QObject(parent) {
    // Names are compared in upper case with empty ones dropped: "ubuntu:GNOME" gives UBUNTU and
    // GNOME and selects the GNOME branch; XFCE is tested first, so a list naming both uses xfconf.
    const QStringList desktops = currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QStringLiteral("XFCE"))) {
        xfce_ = new XfconfProperty(QStringLiteral("xfce4-notifyd"), QStringLiteral("/do-not-disturb"), this);
        xfce_->onChange = [this] { sourceChanged(); };
    } else if (desktops.contains(QStringLiteral("GNOME"))) {
        gnomeBanners_ = std::make_unique<GSettingsBoolean>("org.gnome.desktop.notifications", "show-banners",
                                                           [this] { sourceChanged(); });
        if (!gnomeBanners_->value())
            PlatformLog::logOnce(Log::app(), "focus-gnome",
                                 "no org.gnome.desktop.notifications settings; do-not-disturb can't be read");
    }
    // Records the starting state before any D-Bus reply, so onChange fires only for later changes;
    // with no session bus the desktop source alone decides.
    told_ = state();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    read();
}

FocusStatus::~FocusStatus() = default;

std::optional<bool> FocusStatus::state() const {
    // Once the server has answered with a boolean, it decides whether it is true or false.
    if (inhibited_) return inhibited_;
    if (xfce_ && xfce_->isRead()) {
        const std::optional<QVariant>& value = xfce_->value();
        // An unset xfconf property counts as do-not-disturb off, not as unknown.
        return value && value->toBool();
    }
    if (gnomeBanners_) {
        if (const std::optional<bool> banners = gnomeBanners_->value()) return !*banners;
    }
    return std::nullopt;
}

void FocusStatus::read() {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({service, QStringLiteral("Inhibited")});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *call;
        const QVariant value = reply.isError() ? QVariant() : reply.value().variant();
        // Only a real boolean sets inhibited_; an error reply or a variant of another type clears
        // it, so the desktop source decides again.
        if (value.metaType().id() == QMetaType::Bool) inhibited_ = value.toBool();
        else inhibited_.reset();
        sourceChanged();
        if (!inhibited_ && !xfce_ && !gnomeBanners_)
            PlatformLog::logOnce(Log::app(), "focus",
                                 "the notification server doesn't tell do-not-disturb; Focus is unknown");
    });
}

void FocusStatus::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated) {
    if (interface != service) return;
    // A changed value comes with the signal and is used as is; an invalidated one comes without
    // its value and is fetched again with read().
    if (changed.contains("Inhibited")) {
        inhibited_ = changed.value("Inhibited").toBool();
        sourceChanged();
    } else if (invalidated.contains("Inhibited")) {
        read();
    }
}

void FocusStatus::sourceChanged() {
    const std::optional<bool> now = state();
    // Optionals compare by presence too, so a move from unknown to known-off counts as a change.
    if (now == told_) return;
    told_ = now;
    if (onChange) onChange();
}

} // namespace bramlo
