#include "Platform/linux/StatusItemBadge.h"

#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace bramlo {
namespace {

struct BadgeLayout {
    QRectF badge;
    double cellWidth = 0;
    QFont font;
};

// Proportions chosen by eye at 16, 22 and 24 px: digits about two thirds of
// the icon's height at 16 px stay readable, and the badge covers only the
// glyph's lower right, away from its eyes. The badge keeps the rim's width
// free at the icon's edges, so the rim is never cut off.
BadgeLayout layoutFor(double side, int characters) {
    BadgeLayout layout;
    const double rim = StatusItemBadge::rimWidth(side);
    const double height = std::round((side - rim) * 0.625);
    layout.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    layout.font.setPixelSize(std::max(6, int(std::lround(height * 0.9))));
    layout.font.setWeight(QFont::Bold);
    layout.font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(layout.font);
    double widest = 0;
    for (const QChar digit : QStringLiteral("0123456789")) widest = std::max(widest, metrics.horizontalAdvance(digit));
    const double padding = std::round(height * 0.2);
    const double room = side - rim;
    layout.cellWidth = std::min(widest, (room - 2 * padding) / characters);
    // Two digits may lean into their side bearings; "99+" needs smaller type
    // rather than overlapping characters.
    if (characters > 2 && layout.cellWidth < widest)
        layout.font.setPixelSize(std::max(5, int(layout.font.pixelSize() * layout.cellWidth / widest)));
    const double width = std::clamp(characters * layout.cellWidth + 2 * padding, height, room);
    layout.badge = QRectF(room - width, room - height, width, height);
    return layout;
}

QPainterPath badgeShape(const BadgeLayout& layout, double grow = 0) {
    const double radius = layout.badge.height() / 2 + grow;
    QPainterPath shape;
    shape.addRoundedRect(layout.badge.adjusted(-grow, -grow, grow, grow), radius, radius);
    return shape;
}

QPainterPath digitsShape(const BadgeLayout& layout, const QString& text) {
    const QFontMetricsF metrics(layout.font);
    const double textWidth = text.size() * layout.cellWidth;
    const double left = layout.badge.center().x() - textWidth / 2;
    const double baseline = layout.badge.center().y() + metrics.capHeight() / 2;
    QPainterPath digits;
    for (int i = 0; i < text.size(); ++i) {
        const double advance = metrics.horizontalAdvance(text[i]);
        digits.addText(QPointF(left + i * layout.cellWidth + (layout.cellWidth - advance) / 2, baseline), layout.font,
                       QString(text[i]));
    }
    return digits;
}

// The tray shows Bramlo's head whichever buddy peeks.
const MenuBarGlyph& bramloGlyph() {
    static const MenuBarGlyph glyph(&BramloCharacter::glyph);
    return glyph;
}

QPainterPath glyphShape(double side) {
    const double rim = StatusItemBadge::rimWidth(side);
    return bramloGlyph().outline(QRectF(rim, rim, side - 2 * rim, side - 2 * rim));
}

} // namespace

const QColor StatusItemBadge::badgeColour(0xE8, 0x45, 0x3A);

QColor StatusItemBadge::glyphColour(bool darkPanel) {
    return darkPanel ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x2E, 0x2E, 0x2E);
}

QColor StatusItemBadge::rimColour(bool darkPanel) { return glyphColour(!darkPanel); }

// One pixel at 16 and 22 px, two from 32 px: enough to outline the glyph
// without eating into its open face.
double StatusItemBadge::rimWidth(double side) { return std::max(1.0, std::floor(side / 16)); }

QString StatusItemBadge::countText(int overdue) {
    if (overdue < 1) return QString();
    if (overdue > 99) return QStringLiteral("99+");
    return QString::number(overdue);
}

QPainterPath StatusItemBadge::silhouette(double side, int overdue) {
    QPainterPath glyph = glyphShape(side);
    const QString text = countText(overdue);
    if (text.isEmpty()) return glyph;
    const BadgeLayout layout = layoutFor(side, int(text.size()));
    // A clear ring between badge and glyph, so the two never run together.
    const double gap = std::max(1.0, std::round(side / 16));
    return glyph.subtracted(badgeShape(layout, gap)).united(badgeShape(layout));
}

QImage StatusItemBadge::image(int pixels, double devicePixelRatio, bool darkPanel, int overdue) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double side = pixels / ratio;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QPainterPath shape = silhouette(side, overdue);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * rimWidth(side));
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    painter.fillPath(stroker.createStroke(shape).united(shape), rimColour(darkPanel));

    const QString text = countText(overdue);
    if (text.isEmpty()) {
        painter.fillPath(shape, glyphColour(darkPanel));
        return image;
    }
    const BadgeLayout layout = layoutFor(side, int(text.size()));
    const QPainterPath badge = badgeShape(layout);
    painter.fillPath(shape.subtracted(badge), glyphColour(darkPanel));
    painter.fillPath(badge, badgeColour);
    painter.fillPath(digitsShape(layout, text), Qt::white);
    return image;
}

QIcon StatusItemBadge::icon(bool darkPanel, int overdue) {
    QIcon icon;
    for (const int side : MenuBarGlyph::traySizes) {
        for (const double ratio : {1.0, 2.0}) {
            icon.addPixmap(QPixmap::fromImage(image(int(side * ratio), ratio, darkPanel, overdue)));
        }
    }
    return icon;
}

} // namespace bramlo
