#include "Platform/linux/QtTrayEntry.h"

#include <QSystemTrayIcon>
#include <QToolTip>

namespace bramlo {

QtTrayEntry::QtTrayEntry() : tray_(std::make_unique<QSystemTrayIcon>()) {
    tray_->setObjectName(QStringLiteral("BramloStatusItem"));
    // Qt reports a press, not a release; a double click's second press arrives
    // as DoubleClick and is let go, so a double click opens once.
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) && onClick) onClick();
    });
}

QtTrayEntry::~QtTrayEntry() = default;

void QtTrayEntry::show() { tray_->show(); }

void QtTrayEntry::setToolTip(const QString& toolTip) {
    tray_->setToolTip(toolTip);
    // Qt's own tool tip window (XEmbed) goes at once.
    if (toolTip.isEmpty()) QToolTip::hideText();
}

QString QtTrayEntry::toolTip() const { return tray_->toolTip(); }

void QtTrayEntry::setIcon(const QIcon& pictures, const QString& themeName) {
    tray_->setIcon(themeName.isEmpty() ? pictures : QIcon::fromTheme(themeName));
}

QIcon QtTrayEntry::icon() const { return tray_->icon(); }

QRect QtTrayEntry::geometry() const { return tray_->isVisible() ? tray_->geometry() : QRect(); }

} // namespace bramlo
