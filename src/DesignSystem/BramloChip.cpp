#include "DesignSystem/BramloChip.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace bramlo {

BramloChip::BramloChip(const QString& text, std::optional<QString> systemImage, AppearanceColor tint, QWidget* parent)
    : QWidget(parent), text_(text), tint_(std::move(tint)) {
    installBramloAccessibility();
    if (systemImage) symbol_ = symbolNamed(systemImage->toStdString());
    setFont(bramloFont(textPixelSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    painter.fillPath(continuousRoundedRect(bounds, bounds.height() / 2), tint_.resolved(0.12));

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
    drawTabularText(painter, QPointF(x, baseline), text_, font());
}

} // namespace bramlo
