/*
 * Lays pill buttons side by side so their capsules sit `spacing_` apart, with each button's shadow
 * margins left to overhang its neighbours. sizeHint and resizeEvent step through the buttons with
 * the same stride, so the width the row reports matches where the buttons land.
 */
#include "BramloApp/peek/PillRow.h"

namespace bramlo {

PillRow::PillRow(std::vector<BramloPillButton*> buttons, int spacing, QWidget* parent)
    : QWidget(parent), buttons_(std::move(buttons)), spacing_(spacing) {
    for (BramloPillButton* button : buttons_) button->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PillRow::sizeHint() const {
    const QMargins margins = BramloPillButton::shadowMargins();
    int width = 0;
    for (const BramloPillButton* button : buttons_)
        width += button->sizeHint().width() - margins.left() - margins.right() + spacing_;
    // The last spacing is taken back: two capsules 60 wide with spacing 8 give 68 + 68 - 8 = 128.
    // The height counts the capsule and its bottom shadow only.
    return {std::max(0, width - spacing_), BramloPillButton::capsuleHeight + margins.bottom()};
}

void PillRow::resizeEvent(QResizeEvent*) {
    const QMargins margins = BramloPillButton::shadowMargins();
    int x = 0;
    for (BramloPillButton* button : buttons_) {
        const QSize hint = button->sizeHint();
        // The negative offsets push each button's leading and top shadow margins outside its slot,
        // so its capsule's edge lands exactly at x.
        button->setGeometry(x - margins.left(), -margins.top(), hint.width(), hint.height());
        x += hint.width() - margins.left() - margins.right() + spacing_;
    }
}

} // namespace bramlo
