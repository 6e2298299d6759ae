/*
 * Reads XDG_CURRENT_DESKTOP to pick the panel's source: on Xfce an xfconf property whose changes
 * are forwarded to onChange, on GNOME Shell a fixed dark answer with nothing watched, and
 * otherwise no answer at all.
 */
#include "Platform/linux/PanelShade.h"

#include "Platform/linux/XfconfProperty.h"

#include <QStringList>

#include <cstdlib>

namespace bramlo {

PanelShade::PanelShade(QObject* parent)
    : PanelShade(QString::fromLocal8Bit(std::getenv("XDG_CURRENT_DESKTOP")), parent) {}

PanelShade::PanelShade(const QString& currentDesktop, QObject* parent) : QObject(parent) {
    // Upper-casing makes the match case-blind, so "ubuntu:GNOME" gives UBUNTU and GNOME.
    const QStringList desktops = currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QStringLiteral("XFCE"))) {
        xfcePanel_ = new XfconfProperty(QStringLiteral("xfce4-panel"), QStringLiteral("/panels/dark-mode"), this);
        xfcePanel_->onChange = [this] {
            if (onChange) onChange();
        };
    } else if (desktops.contains(QStringLiteral("GNOME")) && !desktops.contains(QStringLiteral("GNOME-CLASSIC"))) {
        // GNOME Classic's top bar follows the light theme.
        gnomeShell_ = true;
    }
}

std::optional<bool> PanelShade::isDark() const {
    if (gnomeShell_) return true;
    // Only a boolean value counts; an unset or differently typed property gives nullopt.
    if (xfcePanel_ && xfcePanel_->value() && xfcePanel_->value()->metaType().id() == QMetaType::Bool)
        return xfcePanel_->value()->toBool();
    return std::nullopt;
}

} // namespace bramlo
