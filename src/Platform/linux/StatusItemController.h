#pragma once

// The tray item: our own StatusNotifierItem where a host for one runs on the
// session bus, else Qt's QSystemTrayIcon, which embeds a window into trays
// that speak XEmbed. With nothing overdue, on a panel whose colour the desktop
// doesn't tell, it shows the installed symbolic icon "bramlo-symbolic", which
// a host may recolour to suit its panel; otherwise (that icon not installed, a
// count to draw, the panel's colour known) it shows pictures of the glyph
// (QIcon's mask flag is honoured only on macOS), filled for the panel's colour
// where the desktop tells it, else for the desktop's dark or light
// preference, and rimmed so they read on either.
//
// Where the item sits on screen is known only under XEmbed. A
// StatusNotifierItem host passes only a point with Activate(x, y), the
// pointer's, so the panel falls back on the pointer there.

#include "Support/ChangeObservers.h"
#include "Platform/linux/DarkPreference.h"
#include "Platform/linux/StatusItemShowing.h"
#include "Platform/linux/TrayEntry.h"

#include <QIcon>
#include <QString>

#include <memory>

namespace bramlo {

class PanelShade;

class StatusItemController final : public StatusItemShowing {
public:
    static constexpr const char* symbolicIconName = "bramlo-symbolic";

    // Shows the item at once, with nothing counted. `preference` stands in
    // for the panel's colour where the desktop doesn't tell it.
    explicit StatusItemController(DarkPreference& preference);
    // The same in `entry`.
    StatusItemController(DarkPreference& preference, std::unique_ptr<TrayEntry> entry);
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
    TrayEntry& entry() { return *tray_; }
    // The pictures are drawn for a dark panel.
    bool drawsForDarkPanel() const;

    void clicked();

private:
    void showIcon();
    // The glyph drawn for the panel, with the count.
    QIcon pictures() const;

    DarkPreference& preference_;
    std::unique_ptr<TrayEntry> tray_;
    std::unique_ptr<PanelShade> panel_;
    std::function<void()> onClick_;
    int overdue_ = 0;
    bool themeLooked_ = false; // the icon theme is read after the tray first shows
    QString accessibleValue_;
    bool toolTipShown_ = true;
    ChangeObservers::Id observation_ = 0;
};

} // namespace bramlo
