#pragma once

// An on/off switch tinted teal when on. It toggles on a click or Space like a
// check box (assistive technology sees one); the knob slides unless motion is
// reduced.

#include <QAbstractButton>
#include <QVariantAnimation>

namespace bramlo {

class SettingsSwitch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int trackWidth = 36;
    static constexpr int trackHeight = 20;

    SettingsSwitch(const QString& accessibleName, bool on, QWidget* parent = nullptr);

    // Sets the state without a click (the model changed), sliding the knob.
    void setOn(bool on);

    QSize sizeHint() const override { return {trackWidth, trackHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void slideTo(bool on);
    double knob_; // 0 off, 1 on
    QVariantAnimation slide_;
};

} // namespace bramlo
