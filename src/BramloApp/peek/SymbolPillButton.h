#pragma once

#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSymbol.h"

namespace bramlo {

// A pill button with a symbol before its label ("Done" with a checkmark).
// The label keeps room for the symbol with leading spaces, so the capsule
// sizes and centres the pair as it does a plain label.
class SymbolPillButton : public BramloPillButton {
public:
    SymbolPillButton(const QString& label, BramloSymbol symbol, bool prominent, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    BramloSymbol symbol() const { return symbol_; }
    // While `clicked` is emitted: whether the pointer clicked, rather than the keyboard pressed.
    bool isClickedByPointer() const { return clickedByPointer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    BramloSymbol symbol_;
    QString room_;
    bool clickedByPointer_ = false;
};

} // namespace bramlo
