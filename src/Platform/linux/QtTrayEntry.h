#pragma once

#include "Platform/linux/TrayEntry.h"

#include <memory>

class QSystemTrayIcon;

namespace bramlo {

// The tray entry as Qt's QSystemTrayIcon: XEmbed in trays that embed windows.
class QtTrayEntry final : public TrayEntry {
public:
    QtTrayEntry();
    ~QtTrayEntry() override;

    void show() override;
    void setToolTip(const QString& toolTip) override;
    QString toolTip() const override;
    void setIcon(const QIcon& pictures, const QString& themeName) override;
    QIcon icon() const override;
    QRect geometry() const override;

    QSystemTrayIcon& trayIcon() { return *tray_; }

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
};

} // namespace bramlo
