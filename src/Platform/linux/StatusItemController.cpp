#include "Platform/linux/StatusItemController.h"

#include "Platform/linux/DeferredIcon.h"
#include "Platform/linux/PanelShade.h"
#include "Platform/linux/StatusItemBadge.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QTimer>

namespace bramlo {

StatusItemController::StatusItemController(DarkPreference& preference)
    : preference_(preference), tray_(std::make_unique<QSystemTrayIcon>()), panel_(std::make_unique<PanelShade>()) {
    tray_->setObjectName(QStringLiteral("BramloStatusItem"));
    // Left and right click both open the panel; there is no context menu.
    // Qt reports a press, not a release; a double click's second press arrives
    // as DoubleClick and is let go, so a double click opens once.
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) clicked();
    });
    observation_ = preference_.observers().add([this] { showIcon(); });
    panel_->onChange = [this] { showIcon(); };
    update(0, 0);
    tray_->show();
    // The icon theme is looked at on the next turn of the event loop: reading
    // it costs more than all the rest of the tray, and the drawn glyph stands
    // in until then.
    QTimer::singleShot(0, tray_.get(), [this] {
        themeLooked_ = true;
        if (overdue_ < 1 && QIcon::hasThemeIcon(QString::fromLatin1(symbolicIconName))) showIcon();
    });
}

StatusItemController::~StatusItemController() { preference_.observers().remove(observation_); }

void StatusItemController::update(int overdue, int waiting, StorageState storage) {
    const bool iconChanges = StatusItemBadge::countText(overdue) != StatusItemBadge::countText(overdue_);
    overdue_ = overdue;
    accessibleValue_ = QString::fromStdString(spokenValue(overdue, waiting, storage));
    if (toolTipShown_) tray_->setToolTip(toolTip());
    if (iconChanges || tray_->icon().isNull()) showIcon();
}

void StatusItemController::setToolTipShown(bool shown) {
    toolTipShown_ = shown;
    // An empty tooltip is how a tray host is told to show none; Qt's own (XEmbed) one goes at once.
    tray_->setToolTip(shown ? toolTip() : QString());
    if (!shown) QToolTip::hideText();
}

QString StatusItemController::toolTip() const { return QStringLiteral("Bramlo — ") + accessibleValue_; }

QIcon StatusItemController::icon() const { return tray_->icon(); }

void StatusItemController::showIcon() {
    if (overdue_ < 1 && themeLooked_ && QIcon::hasThemeIcon(QString::fromLatin1(symbolicIconName))) {
        tray_->setIcon(QIcon::fromTheme(QString::fromLatin1(symbolicIconName)));
        return;
    }
    // Ten pictures with path arithmetic took longer than the rest of the tray:
    // they are drawn when the tray host first asks, after the item is registered.
    tray_->setIcon(deferredIcon(
        [dark = drawsForDarkPanel(), overdue = overdue_] { return StatusItemBadge::icon(dark, overdue); }));
}

bool StatusItemController::drawsForDarkPanel() const { return panel_->isDark().value_or(preference_.prefersDark()); }

std::optional<Rect> StatusItemController::buttonScreenFrame() const {
    if (!tray_->isVisible()) return std::nullopt;
    const QRect frame = tray_->geometry();
    if (frame.isEmpty()) return std::nullopt;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(frame)) {
            return Rect{double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())};
        }
    }
    return std::nullopt;
}

void StatusItemController::clicked() {
    if (onClick_) onClick_();
}

} // namespace bramlo
