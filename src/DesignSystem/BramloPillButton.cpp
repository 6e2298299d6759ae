/*
 * Draws and animates the design system's pill button. A spring animator moves press_ toward 1 when
 * the button goes down and back toward 0 when it is released, repainting on each step. Hover,
 * focus and enable changes also trigger repaints. A paint first renders the capsule into an
 * offscreen layer at the device's density: shadow, fill, rim and label. It then draws that layer
 * once, with the button's opacity and press scale applied about the capsule's centre. The size
 * hint is the label's width plus padding and the fixed shadow margins, so both kinds of button
 * take room in the same way.
 */
#include "DesignSystem/BramloPillButton.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/PaintDensity.h"
#include "DesignSystem/SoftShadow.h"
#include "DesignSystem/SystemColors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace bramlo {
namespace {

// Blur radius for the prominent shadow; it also sets the padding by which the shadow image
// overhangs the capsule.
constexpr double shadowRadius = 6;
// The shadow is drawn this far below the capsule.
constexpr double shadowOffsetY = 2;
// Width of the rim, used both for the pen and for the border path, so that the two agree.
constexpr double borderWidth = 0.5;
// Under Reduce Motion a press dims the button instead of shrinking it.
constexpr double reducedMotionPressedOpacity = 0.8;

// The accent's gradient: a touch lighter at the top, a touch deeper at the bottom.
QLinearGradient accentGradient(const QRectF& rect) {
    // lighter(112) raises the brightness by 12%, and darker(106) divides it by 1.06, giving a
    // gradient from top to bottom.
    const QColor fill = BramloTheme::accentFill().resolved();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, fill.lighter(112));
    gradient.setColorAt(1, fill.darker(106));
    return gradient;
}

} // namespace

BramloPillButton::BramloPillButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent), pressAnimator_(BramloTheme::Motion::snappy, [this](double value) {
          // Called with each value the spring produces; storing it and repainting is all the
          // animation needs.
          press_ = value;
          update();
      }) {
    installBramloAccessibility();
    setText(text);
    setFont(bramloFont(fontPixelSize, QFont::DemiBold));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both signals go to one slot, which reads isDown() to choose the target.
    connect(this, &QAbstractButton::pressed, this, &BramloPillButton::pressChanged);
    connect(this, &QAbstractButton::released, this, &BramloPillButton::pressChanged);
    // Colours are resolved while painting, so a repaint is enough to follow a scheme change.
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    // The keyboard's ring goes around the capsule, a gap away: drawn on the
    // teal of a prominent pill it would be lost. It is drawn by a widget of its
    // own, since rows of pills overlap their room for the shadow and holders
    // trim it, cutting off whatever the button drew there.
    drawFocusRingOutside(this, [](const QRectF& control) {
        // The control's rect minus the shadow margins is the capsule; a radius of half its height
        // makes the ring a full capsule.
        const QRectF capsule = control.marginsRemoved(QMarginsF(shadowMargins()));
        return roundedRingAround(capsule, capsule.height() / 2);
    });
}

void BramloPillButton::setProminent(bool prominent) {
    prominent_ = prominent;
    // The size does not depend on prominence, so a repaint is enough and no geometry update is
    // needed.
    update();
}

double BramloPillButton::currentScale() const {
    // Under Reduce Motion the press is shown by dimming in paintEvent instead, so the scale stays
    // at 1.
    if (Appearance::shared().reduceMotion()) return 1;
    // Example: press_ 1 gives 1 − 0.04 = 0.96; press_ 0.5 gives 0.98.
    return 1 - (1 - pressedScale) * press_;
}

void BramloPillButton::settleAnimation() { pressAnimator_.jumpTo(pressAnimator_.target()); }

void BramloPillButton::pressChanged() {
    // Aims at 1 while held and at 0 once released; the update repaints immediately, before the
    // spring's first step.
    pressAnimator_.animateTo(isDown() ? 1 : 0);
    update();
}

QSize BramloPillButton::sizeHint() const {
    // Example: a 40.3 px label is rounded up to 41, plus 24 of padding and 16 of side margins,
    // giving a width of 81; the height is 26 + 16 = 42.
    const double label = QFontMetricsF(font()).horizontalAdvance(text());
    const QMargins margins = shadowMargins();
    return {static_cast<int>(std::ceil(label)) + 2 * horizontalPadding + margins.left() + margins.right(),
            capsuleHeight + margins.top() + margins.bottom()};
}

QRectF BramloPillButton::capsuleRect() const { return QRectF(rect().marginsRemoved(shadowMargins())); }

void BramloPillButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BramloPillButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void BramloPillButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void BramloPillButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void BramloPillButton::changeEvent(QEvent* event) {
    // A disabled button drops its hover wash, so it does not come back hovered when re-enabled.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) hovering_ = false;
    QAbstractButton::changeEvent(event);
}

void BramloPillButton::paintCapsule(QPainter& painter, const QRectF& capsule) const {
    const bool dark = Appearance::shared().isDark();
    const double radius = capsule.height() / 2;
    const QPainterPath shape = continuousRoundedRect(capsule, radius);
    const double dpr = paintDensity(painter);
    if (prominent_) {
        QColor shadowColor = BramloTheme::accentFill().resolved();
        shadowColor.setAlphaF(0.35f);
        // The shadow takes the accent colour at 35% alpha.
        const QImage shadow = softShadow(shape, shadowColor, shadowRadius, dpr);
        const double padding = softShadowPadding(shadowRadius);
        // The image is padded around the shape's bounds, so it is shifted back by that padding and
        // down by the offset.
        painter.drawImage(shape.boundingRect().topLeft() + QPointF(-padding, -padding + shadowOffsetY), shadow);
        painter.fillPath(shape, accentGradient(capsule));
    } else {
        // A plain pill's wash is stronger while hovered (0.12 against 0.07).
        painter.fillPath(shape, SystemColors::primary().resolved(hovering_ ? 0.12 : 0.07));
    }
    // White rim: 0.25 on teal, 0.08 in dark and 0.4 in light for plain pills.
    const double borderOpacity = prominent_ ? 0.25 : (dark ? 0.08 : 0.4);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, static_cast<float>(borderOpacity)), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedBorder(capsule, radius, borderWidth));

    painter.setPen(prominent_ ? BramloTheme::onAccentFill().resolved() : SystemColors::primary().resolved());
    painter.setFont(font());
    painter.drawText(capsule, Qt::AlignCenter, text());
}

void BramloPillButton::paintEvent(QPaintEvent*) {
    // Drawn whole into a layer first, so that disabling and pressing fade and
    // scale fill, border, shadow and label together.
    QPainter painter(this);
    const double dpr = paintDensity(painter);
    // The layer is sized in device pixels; its ratio makes it draw at the widget's logical size.
    QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setRenderHint(QPainter::TextAntialiasing);
        paintCapsule(layerPainter, capsuleRect());
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    double opacity = isEnabled() ? 1.0 : 0.5;
    // Example: disabled and fully pressed under Reduce Motion gives 0.5 × 0.8 = 0.4.
    if (Appearance::shared().reduceMotion()) opacity *= 1 - (1 - reducedMotionPressedOpacity) * press_;
    painter.setOpacity(opacity);
    const QPointF centre = capsuleRect().center();
    const double scale = currentScale();
    // Scaling about the capsule's centre keeps a pressed pill shrinking in place rather than
    // toward the corner.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace bramlo
