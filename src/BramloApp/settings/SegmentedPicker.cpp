#include "BramloApp/settings/SegmentedPicker.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/SystemColors.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace bramlo {
namespace {

constexpr int fontSize = 12;
constexpr int symbolSide = 14;
constexpr int symbolGap = 6;
constexpr int segmentPadding = 14;
constexpr double trackRadius = 7;
constexpr double inset = 2;

} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, std::vector<Item> items, int current, QWidget* parent)
    : QWidget(parent), title_(title), items_(std::move(items)), current_(std::clamp(current, 0, count() - 1)) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title_);
    updateAccessibleDescription();
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void SegmentedPicker::setCurrentIndex(int index) {
    index = std::clamp(index, 0, count() - 1);
    if (index == current_) return;
    current_ = index;
    updateAccessibleDescription();
    update();
}

int SegmentedPicker::segmentWidth() const {
    const QFontMetrics semibold(bramloFont(fontSize, QFont::DemiBold));
    int widest = 0;
    for (const auto& item : items_) {
        int width = semibold.horizontalAdvance(item.title);
        if (item.symbol) width += symbolSide + symbolGap;
        widest = std::max(widest, width);
    }
    return widest + 2 * segmentPadding;
}

QRect SegmentedPicker::segmentRect(int index) const {
    const int width = segmentWidth();
    return QRect(index * width, 0, width, segmentHeight);
}

QSize SegmentedPicker::sizeHint() const { return QSize(segmentWidth() * count(), segmentHeight); }

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::shared().isDark();
    if (!isEnabled()) painter.setOpacity(0.5);

    const QRectF track(0, 0, segmentWidth() * count(), segmentHeight);
    painter.fillPath(continuousRoundedRect(track, trackRadius), SystemColors::primary().resolved(dark ? 0.1 : 0.07));

    for (int index = 1; index < count(); ++index) {
        if (index == current_ || index == current_ + 1) continue;
        const double x = segmentRect(index).left();
        painter.fillRect(QRectF(x - 0.5, 7, 1, segmentHeight - 14), SystemColors::primary().resolved(0.12));
    }

    const QRectF knob = QRectF(segmentRect(current_)).adjusted(inset, inset, -inset, -inset);
    const QPainterPath knobPath = continuousRoundedRect(knob, trackRadius - inset);
    painter.fillPath(knobPath.translated(0, 0.75), QColor(0, 0, 0, dark ? 70 : 28));
    painter.fillPath(knobPath, dark ? QColor(0x63, 0x63, 0x68) : QColor(Qt::white));
    if (keyboardFocus_ && hasFocus()) {
        painter.setPen(QPen(BramloTheme::teal(), 2));
        painter.drawPath(continuousRoundedRect(track.adjusted(1, 1, -1, -1), trackRadius - 1));
    }

    for (int index = 0; index < count(); ++index) {
        const auto& item = items_[static_cast<std::size_t>(index)];
        const bool chosen = index == current_;
        const QFont font = bramloFont(fontSize, chosen ? QFont::DemiBold : QFont::Medium);
        const QColor color = SystemColors::primary().resolved(chosen ? 1.0 : 0.75);
        const QRect segment = segmentRect(index);
        const int textWidth = QFontMetrics(font).horizontalAdvance(item.title);
        const int contentWidth = textWidth + (item.symbol ? symbolSide + symbolGap : 0);
        int x = segment.left() + (segment.width() - contentWidth) / 2;
        if (item.symbol) {
            const QRectF box(x, (segmentHeight - symbolSide) / 2.0, symbolSide, symbolSide);
            paintSymbol(painter, *item.symbol, box, chosen ? BramloTheme::tealInk().resolved() : color,
                        chosen ? QFont::DemiBold : QFont::Normal);
            x += symbolSide + symbolGap;
        }
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRect(x, 0, textWidth + 2, segmentHeight), Qt::AlignLeft | Qt::AlignVCenter, item.title);
    }
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int index = static_cast<int>(event->position().x()) / std::max(1, segmentWidth());
    if (index >= 0 && index < count()) choose(index);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: choose(std::max(0, current_ - 1)); break;
    case Qt::Key_Right: choose(std::min(count() - 1, current_ + 1)); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

void SegmentedPicker::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void SegmentedPicker::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void SegmentedPicker::choose(int index) {
    setCurrentIndex(index);
    emit activated(index);
}

void SegmentedPicker::updateAccessibleDescription() {
    if (count() > 0) setAccessibleDescription(items_[static_cast<std::size_t>(current_)].title);
}

} // namespace bramlo
