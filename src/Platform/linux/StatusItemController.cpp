#include "Platform/linux/StatusItemController.h"

#include "Platform/linux/DeferredIcon.h"
#include "Platform/linux/PanelShade.h"
#include "Platform/linux/QtTrayEntry.h"
#include "Platform/linux/StatusItemBadge.h"
#include "Platform/linux/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

namespace bramlo {

namespace {

std::unique_ptr<TrayEntry> desktopsTrayEntry() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (StatusNotifierItem::hostPresent(bus))
        return std::make_unique<StatusNotifierItem>(QStringLiteral("bramlo"), QStringLiteral("Bramlo"), bus);
    return std::make_unique<QtTrayEntry>();
}

} // namespace

StatusItemController::StatusItemController(DarkPreference& preference)
    : StatusItemController(preference, desktopsTrayEntry()) {}

StatusItemController::StatusItemController(DarkPreference& preference, std::unique_ptr<TrayEntry> entry)
    : preference_(preference), tray_(std::move(entry)), panel_(std::make_unique<PanelShade>()) {
    // Left and right click both open the panel; there is no context menu.
    tray_->onClick = [this] { clicked(); };
    observation_ = preference_.observers().add([this] { showIcon(); });
    panel_->onChange = [this] { showIcon(); };
    update(0, 0);
    tray_->show();
    // The icon theme is looked at on the next turn of the event loop: reading
    // it costs more than all the rest of the tray, and the drawn glyph stands
    // in until then.
    QTimer::singleShot(0, panel_.get(), [this] {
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
    // An empty tooltip is how a tray host is told to show none.
    tray_->setToolTip(shown ? toolTip() : QString());
}

QString StatusItemController::toolTip() const { return QStringLiteral("Bramlo — ") + accessibleValue_; }

QIcon StatusItemController::icon() const { return tray_->icon(); }

void StatusItemController::showIcon() {
    // The symbolic icon by name is for panels whose colour we can't know: the
    // host colours it. Where the desktop tells the panel's colour the drawn
    // pictures are exact, and they follow the panel turning dark or light:
    // xfce4-panel colours a named icon once, when its name changes, and keeps
    // that colour through the switch.
    if (overdue_ < 1 && themeLooked_ && !panel_->isDark() &&
        QIcon::hasThemeIcon(QString::fromLatin1(symbolicIconName))) {
        tray_->setIcon(pictures(), QString::fromLatin1(symbolicIconName));
        return;
    }
    tray_->setIcon(pictures(), QString());
}

QIcon StatusItemController::pictures() const {
    // Ten pictures with path arithmetic took longer than the rest of the tray:
    // they are drawn when the tray host first asks, after the item is registered.
    return deferredIcon(
        [dark = drawsForDarkPanel(), overdue = overdue_] { return StatusItemBadge::icon(dark, overdue); });
}

bool StatusItemController::drawsForDarkPanel() const { return panel_->isDark().value_or(preference_.prefersDark()); }

std::optional<Rect> StatusItemController::buttonScreenFrame() const {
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
