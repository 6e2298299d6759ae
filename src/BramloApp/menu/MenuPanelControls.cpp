/*
 * Paints the panel's text, icon buttons and symbols, and gives icon buttons an accessible
 * interface of their own. PanelText measures its text in the theme font and shows it either as one
 * line, elided at the right when it is too wide, or wrapped over as many lines as its width needs,
 * in which case layouts ask it for a height for a given width. IconButton fills its shape with the
 * primary wash while hovered or focused, stronger while pressed, and draws a focus ring just
 * inside that shape. Its accessible interface reads the pressed, popup and expanded states from
 * the button's own flags. The first IconButton constructed installs the accessibility factory.
 */
#include "BramloApp/menu/MenuPanelControls.h"

#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

namespace bramlo {
namespace {

// A push button named by its accessible name. Its tooltip shows the title,
// which the name already says: read again as the description, it would only
// repeat it.
class IconButtonAccessible final : public QAccessibleWidget {
public:
    explicit IconButtonAccessible(IconButton* button) : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override {
        const QString text = QAccessibleWidget::text(t);
        // The description is the tooltip text. When the accessible name already contains it (name
        // "Snooze Call the bank", tooltip "Snooze"), an empty description comes back, so the
        // reader does not say "Snooze" twice.
        if (t == QAccessible::Description && widget()->accessibleName().contains(text)) return {};
        return text;
    }
    // Snooze and Due date say that they open a menu.
    QAccessible::Role role() const override {
        return opensMenu(widget()) ? QAccessible::ButtonMenu : QAccessibleWidget::role();
    }
    QAccessibleInterface* parent() const override {
        // The accessible parent is held in a QPointer, so it reads null once that widget is gone,
        // and the tree then falls back to the widget parent.
        if (QWidget* owner = static_cast<const IconButton*>(widget())->accessibleParent())
            return QAccessible::queryAccessibleInterface(owner);
        return QAccessibleWidget::parent();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Pressed mirrors isDown, so it holds only while the button is actually held down.
        state.pressed = static_cast<const IconButton*>(widget())->isDown();
        state.hasPopup = opensMenu(widget());
        // Qt's AT-SPI bridge drops has-popup: expandable, collapsed or
        // expanded, is how a reader there learns that the button opens
        // something, and whether it shows.
        if (state.hasPopup) {
            // Expanded and collapsed are always opposite and follow what the last setMenuShown
            // call recorded.
            const bool shown = static_cast<const IconButton*>(widget())->isMenuShown();
            state.expandable = true;
            state.expanded = shown;
            state.collapsed = !shown;
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Only the press action on an enabled button does anything. click() emits clicked while
    // clickedByPointer_ is false, so handlers can tell this press apart from a pointer click.
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled()) static_cast<IconButton*>(widget())->click();
    }
};

QAccessibleInterface* iconButtonAccessibleFactory(const QString& className, QObject* object) {
    // Returning null for any other class name leaves the object to Qt's other factories and
    // default interfaces.
    if (className != QLatin1String(IconButton::staticMetaObject.className())) return nullptr;
    return new IconButtonAccessible(static_cast<IconButton*>(object));
}

void installIconButtonAccessibility() {
    // Every IconButton constructor calls this, and the static flag keeps the factory from being
    // installed more than once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(iconButtonAccessibleFactory);
}

// Lays `layout`'s text out in lines no wider than `width`, from the top
// left; gives the height they take.
double layOutLines(QTextLayout& layout, double width) {
    QTextOption option;
    // Breaks at spaces first, and inside a word only when that word alone is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    // Each line is placed directly under the one before it, so the total is the sum of the line
    // heights: two lines of 15 px give 30.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

QColor primaryWash(double opacity) { return SystemColors::primary().resolved(opacity); }

void paintFocusRing(QPainter& painter, const QPainterPath& shape) {
    // Inside the shape's edge, so that the button's neighbours never cut it off.
    const QRectF bounds = shape.boundingRect();
    // The shape shrinks about its centre by focusRingWidth in each direction, so each edge moves
    // in by half of it; a 28 px wide shape becomes 28 − focusRingWidth wide.
    const double sx = (bounds.width() - focusRingWidth) / bounds.width();
    const double sy = (bounds.height() - focusRingWidth) / bounds.height();
    QTransform inset;
    inset.translate(bounds.center().x(), bounds.center().y());
    inset.scale(sx, sy);
    inset.translate(-bounds.center().x(), -bounds.center().y());
    strokeFocusRing(painter, inset.map(shape));
}

PanelText::PanelText(const QString& text, int pixelSize, QFont::Weight weight, AppearanceColor color, QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)) {
    setFont(bramloFont(pixelSize, weight));
    // Vertically fixed to one line's height; setWrapping relaxes this.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Read as text, not as a nameless container; said before the name is,
    // since naming it already makes its accessible interface.
    readAsOne(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void PanelText::setText(const QString& text) {
    // Unchanged text returns early, which skips the relayout, the repaint and a repeated
    // accessible name update.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    // The size hint's width depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

void PanelText::setColor(AppearanceColor color) {
    color_ = std::move(color);
    update();
}

void PanelText::setStrikeOut(bool on) {
    // Strike-out lives in the font, so both measuring and painting pick it up.
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
    update();
}

void PanelText::setTabularDigits(bool on) {
    // Tabular digits change naturalWidth, and with it the size hint.
    tabular_ = on;
    updateGeometry();
    update();
}

void PanelText::setWrapping(bool on) {
    wrapping_ = on;
    QSizePolicy policy = sizePolicy();
    // Taller than its one line when it wraps: the layout asks how tall for the width it gives.
    policy.setVerticalPolicy(on ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

int PanelText::heightForWidth(int width) const {
    if (!wrapping_) return QWidget::heightForWidth(width);
    QTextLayout layout(text_, font());
    // Never less than one line's height, so empty text still takes one line.
    return std::max(int(std::ceil(layOutLines(layout, width))), sizeHint().height());
}

double PanelText::naturalWidth() const {
    return tabular_ ? tabularTextWidth(text_, font()) : QFontMetricsF(font()).horizontalAdvance(text_);
}

QSize PanelText::sizeHint() const {
    // The natural width is rounded up, plus one pixel, and the height is one font line: text 40.3
    // px wide gives a hint 42 px wide.
    return {int(std::ceil(naturalWidth())) + 1, int(std::ceil(QFontMetricsF(font()).height()))};
}

bool PanelText::event(QEvent* event) {
    // Wrapped text is never cut, so no tip is needed. The event is consumed in either branch, so
    // the base class never shows a tooltip of its own here, and a tip already showing is hidden
    // once the text fits.
    if (event->type() == QEvent::ToolTip && tipWhenCut_ && !wrapping_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (naturalWidth() > width()) {
            QToolTip::showText(help->globalPos(), text_, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

// A zero minimum width lets layouts squeeze the text; painting then elides it.
QSize PanelText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void PanelText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_.resolved());
    painter.setFont(font());
    if (wrapping_) {
        QTextLayout layout(text_, font());
        const double textHeight = layOutLines(layout, width());
        // Wrapped lines are centred vertically. Text taller than the widget starts at the top and
        // runs past its bottom.
        layout.draw(&painter, QPointF(0, std::max(0.0, (height() - textHeight) / 2)));
        return;
    }
    const QFontMetricsF metrics(font());
    // Centres one line: with a height of 20, a line height of 16 and an ascent of 12, the baseline
    // is at 2 + 12 = 14.
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    // Tabular digits are drawn only when the whole text fits; cut text is elided and drawn with
    // ordinary spacing.
    if (naturalWidth() <= width()) {
        if (tabular_) {
            drawTabularText(painter, QPointF(0, baseline), text_, font());
        } else {
            painter.drawText(QPointF(0, baseline), text_);
        }
        return;
    }
    painter.drawText(QPointF(0, baseline), metrics.elidedText(text_, Qt::ElideRight, width()));
}

IconButton::IconButton(BramloSymbol symbol, const QString& title, Style style, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), style_(style) {
    // Installed before setAccessibleName, since naming the button creates its accessible interface
    // and that must come from this factory.
    installIconButtonAccessibility();
    setToolTip(title);
    setAccessibleName(title);
    // Tab reaches it, a click does not take the keyboard from the field being typed in.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Always the style's size, which sizeHint also returns.
    setFixedSize(style_.size);
}

void IconButton::setMenuShown(bool shown) {
    // No event when nothing changed. The event marks expanded and collapsed as changed, and
    // readers then query state(), which works both out from menuShown_.
    if (shown == menuShown_) return;
    menuShown_ = shown;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void IconButton::keyPressEvent(QKeyEvent* event) {
    // Space presses any button; Return and Enter press this one too, as users of the panel expect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        // Accepting stops Return and Enter from reaching the parent widgets once the button has
        // been pressed.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void IconButton::mouseReleaseEvent(QMouseEvent* event) {
    // The click may take the button away (a row's Delete).
    const QPointer<IconButton> alive(this);
    // Set across the base release handler, which emits clicked when the release lands on the
    // button; handlers read it through isClickedByPointer.
    clickedByPointer_ = true;
    QAbstractButton::mouseReleaseEvent(event);
    if (alive) clickedByPointer_ = false;
}

void IconButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // Repaints so that the ring and the lit fill follow the focus.
    update();
}

void IconButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void IconButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void IconButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const bool lit = hovering_ || hasFocus();
    // The larger of the two opacities is used, so a button with a resting fill never gets fainter
    // on hover: rest 0.1 with hover 0.08 stays at 0.1.
    const double opacity = lit ? std::max(style_.hoverOpacity, style_.restOpacity) : style_.restOpacity;
    QPainterPath shape;
    if (style_.shape == Shape::circle) {
        // The circle takes the shorter side, so the default 28×26 box gives a 26 px circle at its
        // centre.
        const double side = std::min(box.width(), box.height());
        shape.addEllipse(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side));
    } else {
        shape = continuousRoundedRect(box, style_.cornerRadius);
    }
    // Pressing multiplies the opacity by 1.6, so the default hover of 0.08 becomes 0.128. At
    // opacity zero, such as the default resting state, no fill is painted even while pressed.
    if (opacity > 0) painter.fillPath(shape, primaryWash(isDown() ? opacity * 1.6 : opacity));
    if (hasFocus()) paintFocusRing(painter, shape);
    const double side = symbolSizeForFont(style_.symbolPixelSize);
    const QRectF symbolBox(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const QColor ink = style_.primaryInk ? SystemColors::primary().resolved() : SystemColors::secondary().resolved();
    paintSymbol(painter, symbol_, symbolBox, ink, style_.weight);
}

SymbolView::SymbolView(BramloSymbol symbol, int fontPixelSize, QFont::Weight weight, AppearanceColor color,
                       QWidget* parent)
    : QWidget(parent), symbol_(symbol), fontPixelSize_(fontPixelSize), weight_(weight), color_(std::move(color)) {
    // Both directions fixed, so the view always keeps its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setColor(AppearanceColor color) {
    color_ = std::move(color);
    update();
}

QSize SymbolView::sizeHint() const {
    const int side = int(std::ceil(symbolSizeForFont(fontPixelSize_)));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = symbolSizeForFont(fontPixelSize_);
    // The symbol is centred in whatever size the view is given.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintSymbol(painter, symbol_, box, color_.resolved(), weight_);
}

} // namespace bramlo
