#include "DesignSystem/BramloChip.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/GlassSurface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace bramlo {

BramloChip::BramloChip(const QString& text, std::optional<QString> systemImage, AppearanceColor tint, QWidget* parent)
    : QWidget(parent), text_(text), tint_(std::move(tint)) {
    installBramloAccessibility();
    if (systemImage) symbol_ = symbolNamed(systemImage->toStdString());
    setFont(bramloFont(textPixelSize, QFont::Medium));
    // Given less room than it asks for, a chip shortens its text with an ellipsis rather than overflow.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize BramloChip::sizeHint() const {
    double width = 2 * horizontalPadding + tabularTextWidth(text_, font());
    if (symbol_) width += symbolSizeForFont(symbolPixelSize) + spacing;
    return {static_cast<int>(std::ceil(width)), capsuleHeight};
}

void BramloChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QPainterPath capsule = continuousRoundedRect(bounds, bounds.height() / 2);
    // On the glass's own colour, not on whatever desktop shows through it: the
    // tint under the text then reads the same over any backdrop.
    painter.fillPath(capsule, GlassPainter::solidFill());
    painter.fillPath(capsule, tint_.resolved(0.12));

    const QColor ink = tint_.resolved();
    double x = horizontalPadding;
    if (symbol_) {
        const double side = symbolSizeForFont(symbolPixelSize);
        paintSymbol(painter, *symbol_, QRectF(x, (bounds.height() - side) / 2, side, side), ink, QFont::Bold);
        x += side + spacing;
    }
    const QFontMetricsF metrics(font());
    const double baseline = (bounds.height() + metrics.capHeight()) / 2;
    painter.setPen(ink);
    const double room = bounds.width() - x - horizontalPadding;
    if (tabularTextWidth(text_, font()) <= room + 0.5) {
        drawTabularText(painter, QPointF(x, baseline), text_, font());
    } else {
        painter.setFont(font());
        painter.drawText(QPointF(x, baseline), metrics.elidedText(text_, Qt::ElideRight, room));
    }
}

QSize BramloChip::minimumSizeHint() const {
    // The symbol and an ellipsis' worth of text.
    double width = 2 * horizontalPadding + QFontMetricsF(font()).horizontalAdvance(QStringLiteral("\u2026")) * 3;
    if (symbol_) width += symbolSizeForFont(symbolPixelSize) + spacing;
    return {std::min(static_cast<int>(std::ceil(width)), sizeHint().width()), capsuleHeight};
}

} // namespace bramlo
