#pragma once

// One entry in the desktop's tray as the status item drives it: an icon, a
// tool tip and clicks. Two kinds stand behind it: Qt's QSystemTrayIcon
// (XEmbed where no StatusNotifierItem host runs) and our own
// StatusNotifierItem, which decides every text the host is sent.

#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>

namespace bramlo {

class TrayEntry {
public:
    virtual ~TrayEntry() = default;

    // Shows the entry in the tray.
    virtual void show() = 0;
    // Empty: the host shows no tool tip at all.
    virtual void setToolTip(const QString& toolTip) = 0;
    virtual QString toolTip() const = 0;
    // `pictures` as drawn; `themeName`, when not empty, the installed
    // symbolic icon the host may look up and recolour instead.
    virtual void setIcon(const QIcon& pictures, const QString& themeName) = 0;
    virtual QIcon icon() const = 0;
    // Where the entry sits on screen, in Qt's global coordinates; empty when
    // the tray doesn't say.
    virtual QRect geometry() const = 0;

    // A left or a right click on the entry.
    std::function<void()> onClick;
};

} // namespace bramlo
