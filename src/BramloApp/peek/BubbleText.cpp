/*
 * Draws a text widget that wraps to its width and caches the line breaks. breakLines lays the text
 * out with QTextLayout and keeps up to maxLines lines, eliding the last when more follow. linesAt
 * keeps that result for the last width asked; heightForWidth, lineCount and paintEvent share it,
 * and setText clears it.
 */
#include "BramloApp/peek/BubbleText.h"

#include "DesignSystem/DesignSystemAccessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace bramlo {
namespace {

struct BrokenLines {
    std::vector<QString> texts;
    int total = 0;
};

// The text broken into lines at `width`, the last kept line elided when the
// limit cuts the text short.
BrokenLines breakLines(const QString& text, const QFont& font, double width, int maxLines) {
    BrokenLines result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    result.total = static_cast<int>(spans.size());
    // maxLines 0 or less keeps every line; five lines with maxLines 3 keeps three, and total stays
    // 5 for lineCount.
    const int kept = maxLines > 0 ? std::min(maxLines, result.total) : result.total;
    for (int i = 0; i < kept; ++i) {
        const auto& [start, length] = spans[static_cast<std::size_t>(i)];
        // A cut-off last line takes all the remaining text with whitespace and newlines collapsed,
        // elided to the width so it ends in an ellipsis.
        if (i == kept - 1 && kept < result.total) {
            const QString rest = text.mid(start).simplified();
            result.texts.push_back(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
        } else {
            result.texts.push_back(text.mid(start, length).trimmed());
        }
    }
    return result;
}

} // namespace

BubbleText::BubbleText(const QString& text, QFont font, AppearanceColor color, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), font_(std::move(font)), color_(std::move(color)), maxLines_(maxLines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Read as text, not as a nameless container; said before the name is,
    // since naming it already makes its accessible interface.
    readAsOne(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void BubbleText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // Resetting lines_ sets its width back to -1, so the next linesAt breaks the new text.
    lines_ = {};
    setAccessibleName(text);
    updateGeometry();
    update();
}

const BubbleText::Lines& BubbleText::linesAt(int width) const {
    if (lines_.width != width) {
        BrokenLines broken = breakLines(text_, font_, width, maxLines_);
        lines_ = {width, std::move(broken.texts), broken.total};
    }
    return lines_;
}

int BubbleText::lineCount(int width) const { return linesAt(width).total; }

int BubbleText::heightForWidth(int width) const {
    // At least one line high, so empty text keeps a line's height; three lines at 18.4 px spacing
    // give ceil(55.2) = 56.
    const int lines = std::max<int>(1, static_cast<int>(linesAt(width).kept.size()));
    return static_cast<int>(std::ceil(lines * QFontMetricsF(font_).lineSpacing()));
}

QSize BubbleText::sizeHint() const {
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(text_)));
    // The width is the one-line advance capped at 268, and the height is always measured at 268.
    return {std::min(width, 268), heightForWidth(268)};
}

QSize BubbleText::minimumSizeHint() const { return {40, heightForWidth(268)}; }

void BubbleText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_.resolved());
    const QFontMetricsF metrics(font_);
    // Each line is drawn at its baseline: the first at the ascent, each next one line spacing
    // lower.
    double y = metrics.ascent();
    for (const QString& line : linesAt(width()).kept) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}

} // namespace bramlo
