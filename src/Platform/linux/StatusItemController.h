#pragma once

// The tray item: QSystemTrayIcon, which speaks StatusNotifierItem over D-Bus
// where a watcher runs and XEmbed otherwise. With nothing overdue it shows the
// installed symbolic icon "bramlo-symbolic", which a host may recolour to suit
// its panel; where that icon is not installed, and whenever a count is drawn,
// it shows pictures of the glyph (QIcon's mask flag is honoured only on
// macOS), filled for the panel's colour where the desktop tells it, else for
// the desktop's dark or light preference, and rimmed so they read on either.
//
// Where the item sits on screen is known only under XEmbed. A
// StatusNotifierItem host passes the point to open at with Activate(x, y)
// (also when the tray is worked from the keyboard), but Qt 6.4's tray drops
// it: its adaptor emits activated(Trigger) and only logs the point, and
// geometry() stays empty. Reaching the point would take exporting our own
// StatusNotifierItem in place of Qt's, so the panel falls back on the pointer.

#include "Support/ChangeObservers.h"
#include "Platform/linux/DarkPreference.h"
#include "Platform/linux/StatusItemShowing.h"

#include <QIcon>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace bramlo {

class PanelShade;

class StatusItemController final : public StatusItemShowing {
public:
    static constexpr const char* symbolicIconName = "bramlo-symbolic";

    // Shows the item at once, with nothing counted. `preference` stands in
    // for the panel's colour where the desktop doesn't tell it.
    explicit StatusItemController(DarkPreference& preference);
    ~StatusItemController() override;
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    void update(int overdue, int waiting, StorageState storage = StorageState::kept) override;
    std::optional<Rect> buttonScreenFrame() const override;
    void setOnClick(std::function<void()> onClick) override { onClick_ = std::move(onClick); }

    // What the item says: its tool tip and the value a screen reader speaks.
    QString toolTip() const;
    // Off while the menu panel is open: the tooltip would cover the panel's footer.
    void setToolTipShown(bool shown);
    QString accessibleValue() const { return accessibleValue_; }
    // The icon shown now.
    QIcon icon() const;
    QSystemTrayIcon& trayIcon() { return *tray_; }
    // The pictures are drawn for a dark panel.
    bool drawsForDarkPanel() const;

    void clicked();

private:
    void showIcon();

    DarkPreference& preference_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<PanelShade> panel_;
    std::function<void()> onClick_;
    int overdue_ = 0;
    bool themeLooked_ = false; // the icon theme is read after the tray first shows
    QString accessibleValue_;
    bool toolTipShown_ = true;
    ChangeObservers::Id observation_ = 0;
};

} // namespace bramlo
