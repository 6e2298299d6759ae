#pragma once

// The small pieces the panel's views are made of: painted text in one of the
// theme's colours, and the round or rounded icon buttons of the header, the
// rows and the footer with their faint hover fill.

#include "DesignSystem/AppearanceColor.h"
#include "DesignSystem/BramloSymbol.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QPainter;
class QPainterPath;

namespace bramlo {

// One line of text, elided at the end when it does not fit. Digits can keep
// one width so that counts do not jiggle as they change.
class PanelText : public QWidget {
    Q_OBJECT

public:
    PanelText(const QString& text, int pixelSize, QFont::Weight weight, AppearanceColor color,
              QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const AppearanceColor& color() const { return color_; }
    void setColor(AppearanceColor color);
    void setStrikeOut(bool on);
    void setTabularDigits(bool on);
    // The whole text as a tooltip while it is cut short. Not a tooltip set
    // once: assistive technology would read it after the name it repeats.
    void setTipWhenCut(bool on) { tipWhenCut_ = on; }
    // In as many lines as its width needs instead of one cut short: broken
    // at spaces, and inside a word (a path) longer than a line.
    void setWrapping(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrapping_; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double naturalWidth() const;

    QString text_;
    AppearanceColor color_;
    bool tabular_ = false;
    bool tipWhenCut_ = false;
    bool wrapping_ = false;
};

// An icon button: the symbol centred in its box, on a shape filled with the
// primary colour at `hoverOpacity` while the pointer or the keyboard is on it
// (or always at `restOpacity`), with a ring while it has the keyboard.
// The title is its tooltip and its accessible name (which may say more, as a
// row's "Snooze Call the bank" does). Tab reaches it; Space, Return and Enter
// press it.
class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Shape { circle, roundedRect };

    struct Style {
        QSize size{28, 26};
        Shape shape = Shape::roundedRect;
        double cornerRadius = 7;
        int symbolPixelSize = 12;
        QFont::Weight weight = QFont::Medium;
        double restOpacity = 0;
        double hoverOpacity = 0.08;
        bool primaryInk = false; // the symbol in the primary colour instead of the secondary
    };

    IconButton(BramloSymbol symbol, const QString& title, Style style, QWidget* parent = nullptr);

    BramloSymbol symbol() const { return symbol_; }
    bool isHovering() const { return hovering_; }
    // While a click of the pointer (not a key, not assistive technology) is pressing it.
    bool isClickedByPointer() const { return clickedByPointer_; }
    // Where assistive technology finds it, when not in its parent widget: a
    // row's hover controls belong to the row, not to the box that lays them out.
    void setAccessibleParent(QWidget* parent) { accessibleParent_ = parent; }
    QWidget* accessibleParent() const { return accessibleParent_; }
    // For a button that opens a menu: that its menu shows now, or no longer.
    void setMenuShown(bool shown);
    bool isMenuShown() const { return menuShown_; }

    QSize sizeHint() const override { return style_.size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    BramloSymbol symbol_;
    Style style_;
    bool hovering_ = false;
    bool clickedByPointer_ = false;
    bool menuShown_ = false;
    QPointer<QWidget> accessibleParent_;
};

// One symbol in a colour, at the size that suits text of `fontPixelSize`.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    SymbolView(BramloSymbol symbol, int fontPixelSize, QFont::Weight weight, AppearanceColor color,
               QWidget* parent = nullptr);
    BramloSymbol symbol() const { return symbol_; }
    void setColor(AppearanceColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BramloSymbol symbol_;
    int fontPixelSize_;
    QFont::Weight weight_;
    AppearanceColor color_;
};

// The fill of a hovered row or field: the primary colour at a low opacity.
QColor primaryWash(double opacity);
// The ring of a control that has the keyboard, just inside `shape`.
void paintFocusRing(QPainter& painter, const QPainterPath& shape);

} // namespace bramlo
