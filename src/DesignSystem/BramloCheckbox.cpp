#include "DesignSystem/BramloCheckbox.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace bramlo {
namespace {

constexpr int tickFontPixelSize = 9;

QColor mix(const QColor& from, const QColor& to, double t) {
    auto lerp = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

BramloCheckbox::BramloCheckbox(bool isOn, const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), isOn_(isOn), label_(label), action_(std::move(action)), progress_(isOn ? 1 : 0),
      tickAnimator_(BramloTheme::Motion::bouncy, [this](double value) {
          progress_ = value;
          update();
      }) {
    installBramloAccessibility();
    tickAnimator_.jumpTo(progress_);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    // The box fills its whole widget, and once ticked it is as teal as any ring
    // drawn on it: the keyboard's ring goes around it, a gap away.
    drawFocusRingOutside(this, [](const QRectF& box) { return ellipseRingAround(box); });
    updateAccessibleName();
}

void BramloCheckbox::setOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    tickAnimator_.animateTo(on ? 1 : 0);
    updateAccessibleName();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void BramloCheckbox::setLabel(const QString& label) {
    label_ = label;
    updateAccessibleName();
}

void BramloCheckbox::settleAnimation() { tickAnimator_.jumpTo(tickAnimator_.target()); }

void BramloCheckbox::updateAccessibleName() {
    // A name its owner gave it (a toggle that is no done-box) stays as it is.
    if (accessibleName() != generatedName_) return;
    generatedName_ =
        QStringLiteral("Mark ") + label_ + (isOn_ ? QStringLiteral(" as not done") : QStringLiteral(" as done"));
    setAccessibleName(generatedName_);
}

bool BramloCheckbox::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= side * side / 4.0;
}

// The first click may take the box's row away (a completed reminder leaves
// its list) and bring another row's box under the pointer: the second press
// of a double click must not complete that one too.
void BramloCheckbox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void BramloCheckbox::paintEvent(QPaintEvent*) {
    const double on = std::clamp(progress_, 0.0, 1.0);
    const QRectF box(0, 0, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);

    const QColor teal = BramloTheme::teal();
    QColor clearTeal = teal;
    clearTeal.setAlphaF(0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(clearTeal, teal, on));
    painter.drawEllipse(box);
    const double inset = borderWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mix(SystemColors::secondary().resolved(0.55), teal, on), borderWidth));
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));

    if (on <= 0) return;
    // Reduce Motion fades the tick in at full size rather than growing it.
    const double scale = Appearance::shared().reduceMotion() ? 1.0 : 0.2 + 0.8 * progress_;
    const double tick = symbolSizeForFont(tickFontPixelSize) * scale;
    painter.setOpacity(painter.opacity() * on);
    paintSymbol(painter, BramloSymbol::checkmark,
                QRectF(box.center().x() - tick / 2, box.center().y() - tick / 2, tick, tick), Qt::white,
                QFont::ExtraBold);
}

} // namespace bramlo
