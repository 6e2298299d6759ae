/*
 * Paints a bold title with an optional count beside it in a smaller, secondary-coloured tabular
 * font. Both the accessible name and the size hints are derived from the title and the count.
 * setCount refreshes all three of these: the name, the geometry and the paint. The count's width
 * is measured with tabularTextWidth, in the same font that drawTabularText later paints it in, so
 * the hint matches what appears on screen.
 */
#include "DesignSystem/BramloSectionHeader.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace bramlo {

BramloSectionHeader::BramloSectionHeader(const QString& title, std::optional<long long> count, QWidget* parent)
    : QWidget(parent), title_(title), count_(count) {
    installBramloAccessibility();
    setFont(bramloFont(titlePixelSize, QFont::Bold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void BramloSectionHeader::setCount(std::optional<long long> count) {
    count_ = count;
    updateAccessibleName();
    // The width hint changes with the count's digits, so layouts must be told.
    updateGeometry();
    update();
}

// Empty when there is no count, so the accessible name and width leave it out.
QString BramloSectionHeader::countText() const { return count_ ? QString::number(*count_) : QString(); }

void BramloSectionHeader::updateAccessibleName() {
    // For example, "Today" with count 3 reads "Today, 3".
    setAccessibleName(count_ ? title_ + QStringLiteral(", ") + countText() : title_);
}

QSize BramloSectionHeader::minimumSizeHint() const {
    double width = QFontMetricsF(font()).horizontalAdvance(title_);
    // Measured with the count's own font and tabular figures, as paintEvent draws it.
    if (count_) width += spacing + tabularTextWidth(countText(), bramloFont(countPixelSize, QFont::DemiBold));
    // The height comes from the title's font, which is larger than the count's.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

// Preferred size equals the minimum; the Expanding policy lets a layout widen it.
QSize BramloSectionHeader::sizeHint() const { return minimumSizeHint(); }

void BramloSectionHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF titleMetrics(font());
    // Both texts centred on the row, each by its own cap height.
    const double titleBaseline = (height() + titleMetrics.capHeight()) / 2;
    painter.setPen(SystemColors::primary().resolved());
    painter.setFont(font());
    painter.drawText(QPointF(0, titleBaseline), title_);
    if (!count_) return;
    const QFont countFont = bramloFont(countPixelSize, QFont::DemiBold);
    const double countBaseline = (height() + QFontMetricsF(countFont).capHeight()) / 2;
    painter.setPen(SystemColors::secondary().resolved());
    // The count starts right after the title's advance plus the 6 px spacing.
    drawTabularText(painter, QPointF(titleMetrics.horizontalAdvance(title_) + spacing, countBaseline), countText(),
                    countFont);
}

} // namespace bramlo
