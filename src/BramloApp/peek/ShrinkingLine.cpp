/*
 * Draws one line of text that shrinks toward a minimum scale before it gives way to an ellipsis.
 * fit decides the scale and the text, shown applies fit at the widget's current width, and
 * paintEvent draws that result, so the drawn line and the one reported always agree.
 */
#include "BramloApp/peek/ShrinkingLine.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace bramlo {

ShrinkingLine::Fit ShrinkingLine::fit(const QString& text, const QFont& font, double width, double minimumScale) {
    const QFontMetricsF metrics(font);
    const double natural = metrics.horizontalAdvance(text);
    if (natural <= width) return {1, text};
    // Drawn scaled: at `scale` the line has width / scale of unscaled room.
    const double scale = std::max(minimumScale, width / natural);
    if (natural * scale <= width) return {scale, text};
    return {scale, metrics.elidedText(text, Qt::ElideRight, width / scale)};
}

ShrinkingLine::ShrinkingLine(const QString& text, const QFont& font, AppearanceColor color, double minimumScale,
                             QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)), minimumScale_(minimumScale) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

ShrinkingLine::Fit ShrinkingLine::shown() const { return fit(text_, font(), width(), minimumScale_); }

QSize ShrinkingLine::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height()))};
}

// A zero width lets layouts squeeze the line as far as they like, since fit copes with any width;
// the height stays one full line.
QSize ShrinkingLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ShrinkingLine::paintEvent(QPaintEvent*) {
    const Fit f = shown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_.resolved());
    // Smaller about the line's vertical middle, from its leading edge.
    painter.translate(0, height() / 2.0);
    painter.scale(f.scale, f.scale);
    const QFontMetricsF metrics(font());
    // A baseline at (ascent − descent) / 2 centres the glyphs on the translated middle. Scaling
    // after the translate keeps that middle fixed while the text shrinks.
    painter.drawText(QPointF(0, (metrics.ascent() - metrics.descent()) / 2), f.text);
}

} // namespace bramlo
