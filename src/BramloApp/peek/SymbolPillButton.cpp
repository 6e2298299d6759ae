/*
 * A pill button that draws a symbol before its label. The constructor pads the text with thin
 * spaces as wide as the symbol plus a gap, so the base class sizes and paints the padded text as
 * it would any label. paintEvent then draws the symbol into that padding. mouseReleaseEvent marks
 * a pointer click for as long as the base class is handling the release.
 */
#include "BramloApp/peek/SymbolPillButton.h"

#include "DesignSystem/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace bramlo {
namespace {

constexpr double symbolGap = 4;

} // namespace

SymbolPillButton::SymbolPillButton(const QString& label, BramloSymbol symbol, bool prominent, QWidget* parent)
    : BramloPillButton(label, prominent, parent), label_(label), symbol_(symbol) {
    const QFontMetricsF metrics(font());
    const double needed = symbolSizeForFont(fontPixelSize) + symbolGap;
    while (metrics.horizontalAdvance(room_) < needed) room_ += QChar(0x2009); // thin spaces
    setText(room_ + label_);
    setAccessibleName(label_);
}

void SymbolPillButton::mouseReleaseEvent(QMouseEvent* event) {
    // The click may take the button away with the bubble it is in.
    const QPointer<SymbolPillButton> alive(this);
    clickedByPointer_ = true;
    BramloPillButton::mouseReleaseEvent(event);
    // The flag is reset only when the button outlived the click; writing it into a deleted object
    // would be undefined.
    if (alive) clickedByPointer_ = false;
}

void SymbolPillButton::paintEvent(QPaintEvent* event) {
    BramloPillButton::paintEvent(event);
    const QRectF capsule = QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins()));
    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double side = symbolSizeForFont(fontPixelSize);
    // The padded text is centred in the capsule, so its leading edge is at centre − textWidth / 2.
    // The symbol's right edge sits symbolGap before the padding ends, where the label starts.
    const double x = capsule.center().x() - textWidth / 2 + metrics.horizontalAdvance(room_) - symbolGap - side;
    const QRectF box(x, capsule.center().y() - side / 2, side, side);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = currentScale();
    // The symbol is scaled about the capsule's centre by currentScale, so it follows whatever
    // scale the base class reports for the pill.
    painter.translate(capsule.center());
    painter.scale(scale, scale);
    painter.translate(-capsule.center());
    if (!isEnabled()) painter.setOpacity(0.5);
    const QColor color = isProminent() ? QColor(Qt::white) : SystemColors::primary().resolved();
    paintSymbol(painter, symbol_, box, color, QFont::DemiBold);
}

} // namespace bramlo
