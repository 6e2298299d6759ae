#include "DesignSystem/BramloMenuStyle.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/CssColor.h"
#include "DesignSystem/SystemColors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace bramlo {
namespace {

constexpr int fontPixelSize = 13;
constexpr int cardRadius = 10;
constexpr int rowRadius = 6;

bool roundCorners() { return Appearance::shared().compositingActive(); }

// A pop-up is a window of its own: round corners need it see-through and frameless.
void letCornersShow(QWidget& popup) {
    if (!roundCorners()) return;
    popup.setAttribute(Qt::WA_TranslucentBackground);
    popup.setWindowFlags(popup.windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

bool isCancel(QEvent* event) {
    const auto type = event->type();
    return (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
           static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
}

// Looks after a combo box's list while it opens and closes.
class ComboListKeeper final : public QObject {
public:
    explicit ComboListKeeper(QComboBox& box)
        : QObject(&box), box_(box), view_(box.view()), list_(view_), listWindow_(view_->window()) {
        view_->installEventFilter(this);
        view_->window()->installEventFilter(this);
    }

protected:
    // Compared as plain objects: events still come while the list is being
    // destroyed, when it is no longer a view and a QPointer to one can't be read.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && isCancel(event)) {
            // Qt closes the list already when Escape is offered as a shortcut; the
            // key itself then reaches the window behind, where it closes more than
            // the list (the whole menu panel). Escape is the list's, as a key.
            event->accept();
            if (event->type() == QEvent::KeyPress) box_.hidePopup();
            return true;
        }
        if (watched == listWindow_ && event->type() == QEvent::Show) widenToRows();
        if (watched == listWindow_ && event->type() == QEvent::Hide) {
            // Later, not now: the choice that closed the list is read from the current item right after it hides.
            QMetaObject::invokeMethod(
                this, [this] { settleClosedList(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The list drops as wide as its box, which measures its texts in its own
    // smaller font and without the rows' padding: a row's text would be cut
    // short ("Ever…onth"). The list grows to what its widest row asks for.
    void widenToRows() {
        if (!view_) return;
        QWidget* holder = view_->window();
        const int around = holder->width() - view_->viewport()->width();
        const int needed = view_->sizeHintForColumn(box_.modelColumn()) + around;
        if (holder->width() < needed) holder->resize(needed, holder->height());
    }

    // The closed list's current item would go on claiming the keyboard to assistive
    // technology, and the item last highlighted would stay selected though the box
    // kept its choice (Escape): the list shows the box's choice and nothing else.
    void settleClosedList() {
        QItemSelectionModel* selection = view_ ? view_->selectionModel() : nullptr;
        if (selection == nullptr || view_->window()->isVisible()) return;
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        const QModelIndex chosen = box_.model()->index(box_.currentIndex(), box_.modelColumn(), box_.rootModelIndex());
        selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    }

    QComboBox& box_;
    QPointer<QAbstractItemView> view_;
    // The list and the window that holds it, for telling their events apart; never followed.
    const QObject* const list_;
    const QObject* const listWindow_;
};

// Where the list's part of a combo box's style sheet begins, after the box's own.
const QString& listMarker() {
    static const QString marker = QStringLiteral("/*bramlo-list*/");
    return marker;
}

QString comboBoxOwnStyleSheet(const QComboBox& box) {
    QString sheet = box.styleSheet();
    if (const qsizetype at = sheet.indexOf(listMarker()); at >= 0) sheet.truncate(at);
    return sheet;
}

} // namespace

void setComboBoxStyleSheet(QComboBox& box, const QString& own) {
    box.setStyleSheet(own + listMarker() + bramloMenuStyleSheet(true));
}

QString bramloMenuStyleSheet(bool forComboBox) {
    const bool dark = Appearance::shared().isDark();
    QColor card = SystemColors::windowBackground();
    card.setAlphaF(roundCorners() ? 0.98f : 1.0f);
    const QColor rim = dark ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 30);
    const QColor text = SystemColors::primary().resolved();
    const QColor dimmed = SystemColors::tertiary().resolved();
    // The highlighted row is the accent fill, which stands out from the card.
    const QColor highlight = BramloTheme::accentFill().resolved();
    const QColor highlightedText = BramloTheme::onAccentFill().resolved();
    const QString family = bramloFont(fontPixelSize).family();
    const int radius = roundCorners() ? cardRadius : 0;

    if (forComboBox) {
        // The list drops below the box as a plain list (not the style's menu panel
        // with its square frame), in a see-through holder so the list's corners show.
        return QStringLiteral("QComboBox { combobox-popup: 0; }"
                              "QComboBoxPrivateContainer { background: transparent; border: none; }"
                              "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                              " border-radius: %4px; padding: 4px; outline: none; font-family: \"%5\";"
                              " font-size: %6px; selection-background-color: %7; selection-color: %9; }"
                              "QComboBox QAbstractItemView::item { min-height: 24px; padding: 0 10px;"
                              " border-radius: %8px; }"
                              "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover {"
                              " background: %7; color: %9; }")
            .arg(cssColor(card), cssColor(text), cssColor(rim))
            .arg(radius)
            .arg(family)
            .arg(fontPixelSize)
            .arg(cssColor(highlight))
            .arg(rowRadius)
            .arg(cssColor(highlightedText));
    }
    return QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                          " padding: 5px; font-family: \"%5\"; font-size: %6px; }"
                          "QMenu::item { padding: 5px 22px 5px 12px; border-radius: %7px; background: transparent; }"
                          "QMenu::item:selected { background: %8; color: %10; }"
                          "QMenu::item:disabled { color: %9; }"
                          "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }"
                          "QMenu::right-arrow { width: 8px; height: 8px; margin-right: 6px; }")
        .arg(cssColor(card), cssColor(text), cssColor(rim))
        .arg(radius)
        .arg(family)
        .arg(fontPixelSize)
        .arg(rowRadius)
        .arg(cssColor(highlight), cssColor(dimmed), cssColor(highlightedText));
}

void styleMenu(QMenu& menu) {
    letCornersShow(menu);
    menu.setStyleSheet(bramloMenuStyleSheet());
    for (QMenu* submenu : menu.findChildren<QMenu*>()) letCornersShow(*submenu);
}

MenuOpening contextMenuOpening(const QContextMenuEvent& event) {
    return event.reason() == QContextMenuEvent::Mouse ? MenuOpening::byPointer : MenuOpening::byKeyboard;
}

void popUpMenu(QMenu& menu, QPoint globalPosition, MenuOpening opening) {
    menu.popup(globalPosition);
    if (opening != MenuOpening::byKeyboard) return;
    // Highlighting is what tells assistive technology which item has the keyboard.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
        menu.setActiveAction(action);
        return;
    }
}

void styleComboPopup(QComboBox& box) {
    letCornersShow(*box.view()->window());
    new ComboListKeeper(box);
    auto apply = [&box] { setComboBoxStyleSheet(box, comboBoxOwnStyleSheet(box)); };
    apply();
    QObject::connect(&Appearance::shared(), &Appearance::changed, &box, apply);
}

} // namespace bramlo
