#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace bramlo {

class GSettingsBoolean;
class XfconfProperty;

// The desktop's do-not-disturb state, read where each desktop keeps it and
// followed as it changes: the notification server's Inhibited property (KDE),
// Xfce's xfconf (channel xfce4-notifyd, /do-not-disturb; not set means off),
// GNOME's notification banners setting (org.gnome.desktop.notifications
// show-banners; off means do-not-disturb). The server's property wins where
// it exists. With none of them readable the state is unknown.
class FocusStatus : public QObject {
    Q_OBJECT
public:
    // `currentDesktop` as in XDG_CURRENT_DESKTOP: names separated by colons.
    explicit FocusStatus(const QString& currentDesktop, QObject* parent = nullptr);
    // From the environment.
    explicit FocusStatus(QObject* parent = nullptr);
    ~FocusStatus() override;

    bool isKnown() const { return state().has_value(); }
    bool isActive() const { return state().value_or(false); }
    // Called whenever isKnown() or isActive() changes.
    std::function<void()> onChange;

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    std::optional<bool> state() const;
    void read();
    // One of the sources moved: tells onChange when the state did.
    void sourceChanged();

    std::optional<bool> inhibited_;
    XfconfProperty* xfce_ = nullptr;
    std::unique_ptr<GSettingsBoolean> gnomeBanners_;
    std::optional<bool> told_;
};

} // namespace bramlo
