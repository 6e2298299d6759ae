#include "Platform/linux/StatusItemBadge.h"

#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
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
// glyph's lower right, away from its eyes.
BadgeLayout layoutFor(double side, int characters) {
    BadgeLayout layout;
    const double height = std::round(side * 0.625);
    layout.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    layout.font.setPixelSize(std::max(6, int(std::lround(height * 0.9))));
    layout.font.setWeight(QFont::Bold);
    layout.font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(layout.font);
    double widest = 0;
    for (const QChar digit : QStringLiteral("0123456789")) widest = std::max(widest, metrics.horizontalAdvance(digit));
    const double padding = std::round(height * 0.2);
    layout.cellWidth = std::min(widest, (side - 2 * padding) / characters);
    // Two digits may lean into their side bearings; "99+" needs smaller type
    // rather than overlapping characters.
    if (characters > 2 && layout.cellWidth < widest)
        layout.font.setPixelSize(std::max(5, int(layout.font.pixelSize() * layout.cellWidth / widest)));
    const double width = std::clamp(characters * layout.cellWidth + 2 * padding, height, side);
    layout.badge = QRectF(side - width, side - height, width, height);
    return layout;
}

void drawBadge(QPainter& painter, double side, const QString& text) {
    const BadgeLayout layout = layoutFor(side, int(text.size()));
    const double radius = layout.badge.height() / 2;
    // A clear ring between badge and glyph, so the two never run together.
    const double gap = std::max(1.0, std::round(side / 16));
    QPainterPath ring;
    ring.addRoundedRect(layout.badge.adjusted(-gap, -gap, gap, gap), radius + gap, radius + gap);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(ring, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    QPainterPath badge;
    badge.addRoundedRect(layout.badge, radius, radius);
    painter.fillPath(badge, StatusItemBadge::badgeColour);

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
    painter.fillPath(digits, Qt::white);
}

} // namespace

const QColor StatusItemBadge::badgeColour(0xD7, 0x36, 0x2B);

QColor StatusItemBadge::glyphColour(bool darkDesktop) {
    return darkDesktop ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x2E, 0x2E, 0x2E);
}

namespace {

// The tray shows Bramlo's head whichever buddy peeks.
const MenuBarGlyph& bramloGlyph() {
    static const MenuBarGlyph glyph(&BramloCharacter::glyph);
    return glyph;
}

} // namespace

QString StatusItemBadge::countText(int overdue) {
    if (overdue < 1) return QString();
    if (overdue > 99) return QStringLiteral("99+");
    return QString::number(overdue);
}

QImage StatusItemBadge::image(int pixels, double devicePixelRatio, const QColor& glyph, int overdue) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double side = pixels / ratio;
    QImage image = bramloGlyph().image(QSizeF(side, side), ratio, glyph);
    const QString text = countText(overdue);
    if (text.isEmpty()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawBadge(painter, side, text);
    return image;
}

QIcon StatusItemBadge::icon(const QColor& glyph, int overdue) {
    QIcon icon;
    for (const int side : MenuBarGlyph::traySizes) {
        for (const double ratio : {1.0, 2.0}) {
            icon.addPixmap(QPixmap::fromImage(image(int(side * ratio), ratio, glyph, overdue)));
        }
    }
    return icon;
}

} // namespace bramlo
