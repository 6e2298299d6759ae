#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace bramlo {

class XfconfProperty;

// Whether the panel that holds the tray is dark, where the desktop says so.
// Xfce keeps it in xfconf (channel xfce4-panel, /panels/dark-mode); GNOME
// Shell's top bar is dark whatever the theme. Elsewhere, and until xfconfd
// answers, nothing is known: the desktop's own light or dark preference is
// all there is, and it describes windows, not panels.
class PanelShade : public QObject {
    Q_OBJECT
public:
    // `currentDesktop` as in XDG_CURRENT_DESKTOP: names separated by colons.
    explicit PanelShade(const QString& currentDesktop, QObject* parent = nullptr);
    // From the environment.
    explicit PanelShade(QObject* parent = nullptr);

    std::optional<bool> isDark() const;
    // Called after each change of isDark().
    std::function<void()> onChange;

private:
    bool gnomeShell_ = false;
    XfconfProperty* xfcePanel_ = nullptr;
};

} // namespace bramlo
