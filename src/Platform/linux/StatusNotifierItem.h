#pragma once

// The tray entry as our own StatusNotifierItem on the session bus, for hosts
// such as xfce4-panel, KDE Plasma and GNOME Shell's AppIndicator extension.
// Qt's tray speaks the same protocol but always sends the program's name as
// the item's title, and hosts show the title when the tool tip is empty:
// xfce4-panel then pops its own "Bramlo" tool tip up over the menu panel as
// the panel opens. Here the title goes with the tool tip, so emptying the
// tool tip leaves the host nothing to show.
//
// An icon with a name goes out by name, which the host looks up in its icon
// theme and colours, and as pictures beside it for hosts that take only pictures.

#include "Platform/linux/StatusNotifierTypes.h"
#include "Platform/linux/TrayEntry.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusServiceWatcher;

namespace bramlo {

class StatusNotifierItemAdaptor;

class StatusNotifierItem final : public QObject, public TrayEntry {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* objectPath = "/StatusNotifierItem";

    // Whether a host that shows StatusNotifierItems is on the bus.
    static bool hostPresent(const QDBusConnection& bus);

    // `id` names the program for hosts that keep settings per item; `title`
    // is its name as a host shows it beside a tool tip.
    StatusNotifierItem(QString id, QString title, QDBusConnection bus);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Puts the item on the bus and tells the watcher, now and whenever a
    // watcher starts again (the panel restarting).
    void show() override;
    void setToolTip(const QString& toolTip) override;
    QString toolTip() const override { return toolTip_; }
    void setIcon(const QIcon& pictures, const QString& themeName) override;
    QIcon icon() const override { return pictures_; }
    // Hosts don't say where the item sits.
    QRect geometry() const override { return {}; }

    // What a host reads.
    QString id() const { return id_; }
    QString title() const;
    SniToolTip sniToolTip() const;
    QString iconName() const { return themeName_; }
    const SniPixmaps& iconPixmap() const;
    QString serviceName() const { return serviceName_; }

    // A host's Activate or ContextMenu.
    void clicked();

private:
    void registerWithWatcher();

    QString id_;
    QString title_;
    QDBusConnection bus_;
    QString serviceName_;
    StatusNotifierItemAdaptor* adaptor_;
    QDBusServiceWatcher* watcherWatch_ = nullptr;
    bool exported_ = false;
    QString toolTip_;
    QIcon pictures_;
    QString themeName_;
    // Drawn when a host first asks for them, and again after each change.
    mutable std::optional<SniPixmaps> pixmaps_;
};

} // namespace bramlo
