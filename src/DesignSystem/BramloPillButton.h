#pragma once

// The program's push button: a capsule with a short semibold label, filled with
// the brand teal when prominent or a faint wash of the text colour otherwise. It
// shrinks a little while pressed (on the snappy spring), brightens its wash
// while the pointer is over it and shows at half strength when disabled.
//
// The widget keeps room around the capsule for the prominent button's shadow
// (shadowMargins), the same for both kinds so that rows of them line up; the
// keyboard's ring goes around the capsule (see FocusRing.h).

#include "DesignSystem/SpringAnimator.h"

#include <QAbstractButton>
#include <QMargins>

namespace bramlo {

class BramloPillButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int capsuleHeight = 26;
    static constexpr int horizontalPadding = 12;
    static constexpr int fontPixelSize = 12;
    static constexpr double pressedScale = 0.96;
    static QMargins shadowMargins() { return {8, 6, 8, 10}; }

    explicit BramloPillButton(const QString& text, bool prominent = false, QWidget* parent = nullptr);

    bool isProminent() const { return prominent_; }
    void setProminent(bool prominent);
    bool isHovering() const { return hovering_; }
    // The scale the capsule is drawn at now (1 at rest, 0.96 held down).
    double currentScale() const;
    // Ends a running press animation where it is heading.
    void settleAnimation();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pressChanged();
    QRectF capsuleRect() const;
    void paintCapsule(QPainter& painter, const QRectF& capsule) const;

    bool prominent_;
    bool hovering_ = false;
    double press_ = 0; // 0 at rest, 1 held down
    SpringAnimator pressAnimator_;
};

} // namespace bramlo
