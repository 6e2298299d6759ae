/*
 * Draws and animates an on/off switch on top of QAbstractButton's checkable state. A click reaches
 * slideTo through nextCheckState, and a setChecked that changes the state reaches it through
 * checkStateSet. slideTo moves knob_ between 0 and 1, either at once or through the slide_
 * animation. paintEvent blends the track colour and places the knob from knob_ alone.
 */
#include "BramloApp/settings/SettingsSwitch.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace bramlo {

SettingsSwitch::SettingsSwitch(const QString& accessibleName, bool on, QWidget* parent)
    : QAbstractButton(parent), knob_(on ? 1 : 0) {
    setCheckable(true);
    setChecked(on);
    setAccessibleName(accessibleName);
    // Reached by Tab, not focused by a click, so the focus ring shows only for keyboard users.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    slide_.setDuration(160);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob_ = value.toDouble();
        update();
    });
    // Repaints on appearance changes because paintEvent looks up the off colour each time it
    // draws.
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    // Around the track, a gap away: on the teal of a switch that is on, a ring
    // drawn on the track would be lost.
    drawFocusRingOutside(this, [](const QRectF& control) {
        // The ring takes the track's size from the control's top-left corner, with a radius of
        // half the height (10), so it wraps the rounded ends.
        const QRectF track(control.topLeft(), QSizeF(trackWidth, trackHeight));
        return roundedRingAround(track, trackHeight / 2.0);
    });
}

void SettingsSwitch::setOn(bool on) {
    if (isChecked() == on) return;
    setChecked(on);
}

void SettingsSwitch::checkStateSet() {
    QAbstractButton::checkStateSet();
    slideTo(isChecked());
}

void SettingsSwitch::nextCheckState() {
    QAbstractButton::nextCheckState();
    slideTo(isChecked());
}

void SettingsSwitch::slideTo(bool on) {
    const double target = on ? 1 : 0;
    // Stopping first lets a toggle reversed mid-slide start from where the knob is, for example
    // sliding from 0.6 back to 0.
    slide_.stop();
    // A hidden switch has no slide to show, so it jumps straight to the target.
    if (Appearance::shared().reduceMotion() || !isVisible()) {
        knob_ = target;
        update();
        return;
    }
    slide_.setStartValue(knob_);
    slide_.setEndValue(target);
    slide_.start();
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);

    const QRectF track(0.5, 0.5, trackWidth - 1, trackHeight - 1);
    const QColor off = SystemColors::primary().resolved(Appearance::shared().isDark() ? 0.22 : 0.14);
    QColor fill = BramloTheme::teal();
    // Each channel and the alpha blend linearly from the off colour to teal by knob_. At 0.5 the
    // track sits halfway between them.
    fill.setRgbF(off.redF() + (fill.redF() - off.redF()) * knob_, off.greenF() + (fill.greenF() - off.greenF()) * knob_,
                 off.blueF() + (fill.blueF() - off.blueF()) * knob_,
                 off.alphaF() + (fill.alphaF() - off.alphaF()) * knob_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const double diameter = trackHeight - 4;
    // The diameter is 16, so x runs from 2 when off to 2 + (36 − 4 − 16) = 18 when on, keeping a
    // 2-pixel inset at either end.
    const double x = 2 + (trackWidth - 4 - diameter) * knob_;
    const QRectF knob(x, 2, diameter, diameter);
    // A faint copy 0.8 pixels lower is drawn first, as the knob's shadow.
    painter.setBrush(QColor(0, 0, 0, 45));
    painter.drawEllipse(knob.translated(0, 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

} // namespace bramlo
