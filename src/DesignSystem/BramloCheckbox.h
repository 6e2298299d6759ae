#pragma once

// The round done-box of reminders and to-dos. It does not toggle itself: a
// click calls the action, and the owner answers with setOn once the change
// has been made. The tick springs in on the bouncy spring (a short fade under
// Reduce Motion). Assistive technology meets a check box, checked while it is
// ticked, named "Mark <label> as done", or "... as not done" while ticked,
// unless its owner names it otherwise. The keyboard's ring goes around the
// box, outside the widget. A double click counts as one click.

#include "DesignSystem/SpringAnimator.h"

#include <QAbstractButton>

#include <functional>

namespace bramlo {

class BramloCheckbox : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 18;
    static constexpr double borderWidth = 1.5;

    BramloCheckbox(bool isOn, const QString& label, std::function<void()> action, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);
    const QString& label() const { return label_; }
    void setLabel(const QString& label);
    // How far the tick has come in (0 off, 1 on; passes 1 while it bounces).
    double tickProgress() const { return progress_; }
    void settleAnimation();

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void updateAccessibleName();

    bool isOn_;
    QString label_;
    // The last name made from the label, to tell it from one the owner set.
    QString generatedName_;
    std::function<void()> action_;
    double progress_;
    SpringAnimator tickAnimator_;
};

} // namespace bramlo
