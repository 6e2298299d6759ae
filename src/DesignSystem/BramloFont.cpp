/*
 * Builds the application's font and measures and draws text whose digits all share one width. Each
 * digit takes the advance of the widest of '0' to '9' and is drawn centred in that cell; other
 * characters keep their own advance. The measuring and drawing functions walk the text the same
 * way, so a measured width matches what is drawn.
 */
#include "DesignSystem/BramloFont.h"

#include <QFontMetricsF>

#include <algorithm>

namespace bramlo {
namespace {

double digitWidth(const QFontMetricsF& metrics) {
    double widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        widest = std::max(widest, metrics.horizontalAdvance(digit));
    }
    return widest;
}

} // namespace

QFont bramloFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    // The emoji family comes second, so it serves only for characters the UI family lacks.
    font.setFamilies({QString::fromLatin1(uiFontFamily), QString::fromLatin1(emojiFontFamily)});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // Hinting would snap stems differently at 1× and 2×; the outlines stay true.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double tabularTextWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double digit = digitWidth(metrics);
    double width = 0;
    // For example, if '1' is 5 px and '0' is 7 px wide, "10" measures 14 px.
    for (const QChar c : text) width += c.isDigit() ? digit : metrics.horizontalAdvance(c);
    return width;
}

void drawTabularText(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double digit = digitWidth(metrics);
    painter.save();
    painter.setFont(font);
    double x = origin.x();
    for (const QChar c : text) {
        const double advance = c.isDigit() ? digit : metrics.horizontalAdvance(c);
        // Continuing that example, '1' is drawn 1 px into its 7 px cell.
        const double inset = c.isDigit() ? (digit - metrics.horizontalAdvance(c)) / 2 : 0;
        painter.drawText(QPointF(x + inset, origin.y()), QString(c));
        x += advance;
    }
    // Restoring undoes the font change, leaving the caller's painter font as it was.
    painter.restore();
}

} // namespace bramlo
