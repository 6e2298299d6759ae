#include "BramloApp/menu/MenuRows.h"

#include "AppCore/ReminderFormat.h"
#include "BramloApp/menu/MenuPanelText.h"
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/SystemColors.h"
#include "Reminders/RepeatRule.h"
#include "Reminders/SnoozeOption.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace bramlo {
namespace {

// Converts by explicit length, so the view needs no terminating null.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Records whether the button's last click came from the pointer. Anything else counts as keyboard.
MenuOpening openingBy(const IconButton* button) {
    return button->isClickedByPointer() ? MenuOpening::byPointer : MenuOpening::byKeyboard;
}

// Qt tells assistive technology nothing when a submenu closes (Left, Escape)
// and the item that opened it has the keyboard again: a screen reader would
// stay silent, as if still in the submenu.
void announceReturnFromSubmenus(QMenu& menu) {
    // Only submenus that already exist are hooked, so the menu must be fully built before this
    // runs, as openMenuAt ensures.
    for (QMenu* submenu : menu.findChildren<QMenu*>()) {
        // The menu is the connection's context, so the hook ends with the menu.
        QObject::connect(submenu, &QMenu::aboutToHide, &menu, [&menu, submenu] {
            // Once it is gone: a chosen item closes the whole menu, a pointer on another item highlights that one.
            QMetaObject::invokeMethod(
                &menu,
                [&menu, item = QPointer<QAction>(submenu->menuAction())] {
                    // Nothing is announced if the submenu's entry is gone, the menu has closed, or
                    // another item is now highlighted.
                    if (!item || !menu.isVisible() || menu.activeAction() != item) return;
                    QAccessibleEvent event(&menu, QAccessible::Focus);
                    // The accessible child index is the action's position in the menu's action
                    // list.
                    event.setChild(int(menu.actions().indexOf(item)));
                    QAccessible::updateAccessibility(&event);
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace

// --- ListRow

ListRow::ListRow(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setSpacing(10);
    // 6 px of padding inside the fill, which stands 4 px in from the list's sides and 1 px from its neighbours.
    layout_->setContentsMargins(10, 4, 10, 4);
    // Makes Qt deliver hover changes to the row and repaint it, so the fill follows the pointer.
    setAttribute(Qt::WA_Hover);
}

// The early return makes repeated calls from enter, focus and menu closing harmless, and it never
// builds a second container.
void ListRow::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    if (hovering) {
        // The controls are rebuilt on each hover and hold no state of their own.
        auto* container = new QWidget(this);
        auto* controls = new QHBoxLayout(container);
        controls->setContentsMargins(0, 0, 0, 0);
        controls->setSpacing(2);
        buildHoverControls(container, controls);
        // This pairs with RowAccessible, which lists these buttons as the row's children.
        for (IconButton* button : container->findChildren<IconButton*>()) button->setAccessibleParent(this);
        layout_->addWidget(container);
        // Now rather than when the layout gets round to it: a Tab typed ahead
        // would pass over controls still hidden and land rows further on.
        container->show();
        hoverControls_ = container;
        // Installs the filter on each button and chains them in Tab order after the checkbox.
        followKeyboardOf(container);
    } else if (hoverControls_) {
        // Later, not now: the pointer may be leaving because of a click on one of them.
        hoverControls_->hide();
        // hoverControls_ is nulled at once, so hoverButtons reports nothing even before the
        // container is deleted.
        layout_->removeWidget(hoverControls_);
        hoverControls_->deleteLater();
        hoverControls_ = nullptr;
    }
    // Repaints so the hover fill appears or disappears.
    update();
}

// Returned in findChildren order. Callers take front() as the first control (Snooze or Due date)
// and back() as the last one (Delete).
std::vector<QAbstractButton*> ListRow::hoverButtons() const {
    if (!hoverControls_) return {};
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : hoverControls_->findChildren<QAbstractButton*>()) buttons.push_back(button);
    return buttons;
}

void ListRow::followKeyboardOf(QWidget* widget) {
    // Only the hover container is chained after the anchor. A checkbox passed in gets the filter
    // but keeps its Tab place.
    QWidget* before = widget == hoverControls_ ? tabAnchor() : nullptr;
    // The widget itself is appended, so a focusable widget with no children is handled too.
    const QList<QWidget*> all = widget->findChildren<QWidget*>() << widget;
    for (QWidget* w : all) {
        // Widgets without Tab focus, such as the plain container, are neither filtered nor
        // chained.
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        w->installEventFilter(this);
        // The controls come in after the box, not at the end of the panel's Tab cycle.
        if (before) {
            // For example, the chain checkbox → Snooze → Delete is built one link at a time.
            QWidget::setTabOrder(before, w);
            before = w;
        }
    }
}

void ListRow::addCheckbox(BramloCheckbox* box) {
    // A box clicked with the mouse must not keep the keyboard: the next Space
    // typed would tick it, or the box of the row that takes its place.
    box->setFocusPolicy(Qt::TabFocus);
    layout_->addWidget(box);
    followKeyboardOf(box);
}

bool ListRow::eventFilter(QObject* watched, QEvent* event) {
    // Catches presses on the controls, which the row's own mousePressEvent does not see.
    if (event->type() == QEvent::MouseButtonPress) emit pressedByPointer();
    if (event->type() == QEvent::KeyPress && isMenuKeyStandIn(*static_cast<QKeyEvent*>(event))) {
        openMenuFromKeyboard(static_cast<QWidget*>(watched));
        // Consumed, so the control does not treat Shift+F10 as an ordinary key.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so arrows on the keypad count too. Any other modifier
        // alongside Alt disqualifies the key.
        const bool alt = (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        if (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            moveByKeyboard(key->key() == Qt::Key_Up ? -1 : 1))
            return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Read before the flag is set, to tell a first entry from a move between the row's own
        // controls.
        const bool cameFromOutside = !keyboardWithin_;
        keyboardWithin_ = true;
        setHovering(true);
        // Shift+Tab from the row below comes in at the row's last control, as Tab leaves it.
        if (cameFromOutside && watched == checkbox() &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason) {
            // Queued so the focus change finishes first. It acts only if the checkbox still has
            // focus, and moves it to the last hover button.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const auto buttons = hoverButtons();
                    if (!buttons.empty() && checkbox()->hasFocus()) buttons.back()->setFocus(Qt::BacktabFocusReason);
                },
                Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Queued: the keyboard may only be moving to the row's next control,
        // and the controls must not go inside their own focus handling.
        QMetaObject::invokeMethod(
            this, [this] { dropControlsIfUnused(); }, Qt::QueuedConnection);
    }
    // Always passed on, so events not consumed above still reach the control.
    return QWidget::eventFilter(watched, event);
}

// Shift+F10 stands in for the Menu key, which many keyboards lack.
bool ListRow::isMenuKeyStandIn(const QKeyEvent& key) {
    // The modifiers must be exactly Shift: Ctrl+Shift+F10 does not count.
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

void ListRow::openMenuFromKeyboard(QWidget* control) {
    // What Qt sends for the Menu key: the menu of the row, at the control.
    const QPoint at = control->rect().center();
    // Marked with the Keyboard reason, and aimed at the control's centre in both local and global
    // coordinates, so the menu opens over the control.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

// The hover controls are placed in Tab order right after this widget.
QWidget* ListRow::tabAnchor() const { return checkbox(); }

// isAncestorOf stops at window boundaries, so focus inside an open menu does not count here.
// Callers check openMenu_ separately.
bool ListRow::hasKeyboardWithin() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && isAncestorOf(focused);
}

void ListRow::dropControlsIfUnused() {
    // Recomputed here so that the next FocusIn after the keyboard has left is again treated as
    // coming from outside.
    keyboardWithin_ = hasKeyboardWithin() || (openMenu_ && openMenu_->isVisible());
    if (underMouse() || keyboardWithin_) return;
    setHovering(false);
}

void ListRow::popUp(QMenu* menu, QWidget* anchor, MenuOpening opening) {
    // Only IconButton anchors show a pressed state while their menu is open. A checkbox anchor
    // does not.
    if (auto* button = qobject_cast<IconButton*>(anchor)) {
        button->setMenuShown(true);
        // The button is the connection's context, so the reset is skipped if the button is gone by
        // then.
        connect(menu, &QMenu::aboutToHide, button, [button] { button->setMenuShown(false); });
    }
    // Opens below the anchor's bottom-left corner.
    openMenuAt(menu, anchor->mapToGlobal(QPoint(0, anchor->height())), opening);
}

void ListRow::openMenuAt(QMenu* menu, QPoint globalPosition, MenuOpening opening) {
    // Kept so leaveEvent and dropControlsIfUnused leave the controls in place while the menu
    // shows.
    openMenu_ = menu;
    styleMenu(*menu);
    announceReturnFromSubmenus(*menu);
    // Each menu is freed once closed, so every opening builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // On close, the controls go unless the pointer or keyboard is still on the row.
        if (!underMouse() && !hasKeyboardWithin()) setHovering(false);
    });
    popUpMenu(*menu, globalPosition, opening);
}

void ListRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

void ListRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // An open menu keeps the row's controls: the menu grabbed the pointer, it did not leave.
    if (openMenu_ && openMenu_->isVisible()) return;
    // So does the keyboard on one of them.
    if (hasKeyboardWithin()) return;
    setHovering(false);
}

void ListRow::mousePressEvent(QMouseEvent* event) {
    // The event filter emits the same signal for presses on the row's controls.
    emit pressedByPointer();
    QWidget::mousePressEvent(event);
}

void ListRow::paintEvent(QPaintEvent*) {
    // The row paints only its hover fill.
    if (!hovering_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill is inset 4 px at the sides and 1 px at top and bottom. For example, a 360x40 row
    // gets a 352x38 fill at (4, 1).
    painter.fillPath(continuousRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), cornerRadius), primaryWash(0.06));
}

// --- ReminderRow

ReminderRow::ReminderRow(const Reminder& reminder, bool isOverdue, AppModel& model, std::function<void()> onEdit,
                         const RowClock& clock, QWidget* parent)
    : ListRow(parent), reminder_(reminder), isOverdue_(isOverdue), model_(model), onEdit_(std::move(onEdit)) {
    // Runs before any accessible interface for this row can be requested.
    installMenuRowAccessibility();
    // Computed once and only here, so the time text stays fixed for the row's lifetime.
    when_ = QString::fromStdString(ReminderFormat::when(reminder, clock.now(), clock.calendar, clock.locale));
    const Uuid id = reminder.id;
    // The callback captures the model pointer and the id, not the row.
    AppModel* target = &model;
    // Never shown ticked: completing takes the reminder off the list.
    checkbox_ = new BramloCheckbox(
        false, QString::fromStdString(reminder.title), [target, id] { target->complete(id); }, this);
    addCheckbox(checkbox_);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    if (reminder.isHighPriority) {
        auto* mark = new SymbolView(BramloSymbol::exclamationmark, 10, QFont::Black, BramloTheme::coral(), this);
        mark->setAccessibleName(QStringLiteral("High priority"));
        first->addWidget(mark);
    }
    // Stretch 1: the title takes whatever width is left.
    first->addWidget(new PanelText(QString::fromStdString(reminder.title), 13, QFont::Medium, SystemColors::primary(),
                                   this),
                     1);
    lines->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    auto* when = new PanelText(when_, 11, QFont::Normal, isOverdue ? BramloTheme::coral() : SystemColors::secondary(),
                               this);
    when->setTabularDigits(true);
    // Maximum width keeps the time text no wider than its hint, so the stretch after it holds the
    // repeat icon next to it.
    when->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    second->addWidget(when);
    if (reminder.repeatRule != RepeatRule::none) {
        auto* repeat = new SymbolView(BramloSymbol::repeat, 11, QFont::Normal, SystemColors::secondary(), this);
        repeat->setAccessibleName(qs(displayName(reminder.repeatRule)));
        second->addWidget(repeat);
    }
    second->addStretch(1);
    lines->addLayout(second);
    rowLayout()->addLayout(lines, 1);
    setAccessibleName(accessibleSummary());
}

QString ReminderRow::whenText() const { return when_; }

// For example, a high-priority repeating "Pay rent" reads "High priority, Pay rent, <when>,
// <repeat name>".
QString ReminderRow::accessibleSummary() const {
    QStringList parts;
    if (reminder_.isHighPriority) parts << QStringLiteral("High priority");
    parts << QString::fromStdString(reminder_.title) << when_;
    if (reminder_.repeatRule != RepeatRule::none) parts << qs(displayName(reminder_.repeatRule));
    return parts.join(QStringLiteral(", "));
}

// These must match the strings in perform. RowAccessible::doAction forwards only names found in
// this list.
QStringList ReminderRow::actionNames() {
    return {QStringLiteral("Edit"), QStringLiteral("Snooze"), QStringLiteral("Delete")};
}

void ReminderRow::perform(const QString& action) {
    if (action == QLatin1String("Edit")) onEdit_();
    // Opened as if by keyboard, since it comes from an assistive-technology action.
    if (action == QLatin1String("Snooze")) openSnoozeMenu(MenuOpening::byKeyboard);
    if (action == QLatin1String("Delete")) model_.deleteReminder(reminder_.id);
}

void ReminderRow::openSnoozeMenu(MenuOpening opening) {
    auto* menu = new QMenu(this);
    addSnoozeItems(menu);
    const auto buttons = hoverButtons();
    // Anchored at the first hover button (Snooze) when the controls show, otherwise at the
    // checkbox.
    popUp(menu, buttons.empty() ? static_cast<QWidget*>(checkbox_) : buttons.front(), opening);
}

void ReminderRow::addSnoozeItems(QMenu* menu) {
    AppModel* target = &model_;
    const Uuid id = reminder_.id;
    // One item per SnoozeOption, in allCases order.
    for (const SnoozeOption option : allCases<SnoozeOption>)
        menu->addAction(qs(title(option)), [target, id, option] { target->snooze(id, option); });
}

void ReminderRow::buildHoverControls(QWidget* container, QHBoxLayout* layout) {
    const IconButton::Style style{QSize(24, 24), IconButton::Shape::roundedRect, 7, 12, QFont::Medium, 0, 0.08};
    const QString title = QString::fromStdString(reminder_.title);
    auto* snooze = new IconButton(BramloSymbol::moonZzz, QStringLiteral("Snooze"), style, container);
    snooze->setObjectName(QStringLiteral("Snooze"));
    snooze->setAccessibleName(QStringLiteral("Snooze ") + title);
    setOpensMenu(snooze);
    // Records at click time whether the pointer or the keyboard pressed the button.
    connect(snooze, &QAbstractButton::clicked, this, [this, snooze] { openSnoozeMenu(openingBy(snooze)); });
    auto* trash = new IconButton(BramloSymbol::trash, QStringLiteral("Delete"), style, container);
    trash->setObjectName(QStringLiteral("Delete"));
    trash->setAccessibleName(QStringLiteral("Delete ") + title);
    AppModel* target = &model_;
    const Uuid id = reminder_.id;
    // Captures only the model and the id, so the call does not use the row it may remove.
    connect(trash, &QAbstractButton::clicked, this, [target, id] { target->deleteReminder(id); });
    layout->addWidget(snooze);
    layout->addWidget(trash);
}

QMenu* ReminderRow::makeContextMenu() {
    auto* menu = new QMenu(this);
    AppModel* target = &model_;
    const Uuid id = reminder_.id;
    // The row is the context, so the Edit item does nothing once the row is gone.
    menu->addAction(QStringLiteral("Edit\u2026"), this, [this] { onEdit_(); });
    menu->addAction(QStringLiteral("Done"), [target, id] { target->complete(id); });
    // The Snooze submenu exists before openMenuAt runs, so announceReturnFromSubmenus hooks it.
    addSnoozeItems(menu->addMenu(QStringLiteral("Snooze")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete"), [target, id] { target->deleteReminder(id); });
    return menu;
}

void ReminderRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    openMenuAt(menu, event->globalPos(), contextMenuOpening(*event));
}

void ReminderRow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double-click edits. Other buttons are dropped without reaching the base class.
    if (event->button() == Qt::LeftButton) onEdit_();
}

// --- TodoRow

TodoRow::TodoRow(const Todo& todo, AppModel& model, const RowClock& clock, DragHandler drag, Reordering reordering,
                 QWidget* parent)
    : ListRow(parent), todo_(todo), model_(model), clock_(clock), drag_(std::move(drag)),
      reordering_(std::move(reordering)) {
    installMenuRowAccessibility();
    AppModel* target = &model;
    const Uuid id = todo.id;
    checkbox_ = new BramloCheckbox(
        todo.isDone, QString::fromStdString(todo.title), [target, id] { target->toggleTodo(id); }, this);
    addCheckbox(checkbox_);
    auto* title = new PanelText(QString::fromStdString(todo.title), 13, QFont::Normal,
                                todo.isDone ? SystemColors::secondary() : SystemColors::primary(), this);
    title->setStrikeOut(todo.isDone);
    // The title gives way to the chip and the controls, not the other way round.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rowLayout()->addWidget(title, 1);
    if (todo.dueDate && !todo.isDone) {
        const Date now = clock.now();
        chipText_ = QString::fromStdString(MenuPanelText::dayText(*todo.dueDate, now, clock.calendar, clock.locale));
        chipOverdue_ = todo.isOverdue(now, clock.calendar);
        rowLayout()->addWidget(new BramloChip(chipText_, std::nullopt,
                                              chipOverdue_ ? BramloTheme::coral() : SystemColors::secondary(), this));
    }
    if (todo.isDone) {
        // Dims the content; the hover fill is painted by the row itself and keeps its strength.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            auto* effect = new QGraphicsOpacityEffect(child);
            effect->setOpacity(0.7);
            child->setGraphicsEffect(effect);
        }
    }
    setAccessibleName(accessibleSummary());
}

QString TodoRow::accessibleSummary() const {
    QStringList parts{QString::fromStdString(todo_.title)};
    if (todo_.isDone) parts << QStringLiteral("done");
    if (!chipText_.isEmpty()) parts << chipText_;
    return parts.join(QStringLiteral(", "));
}

void TodoRow::deleteTodo() { model_.deleteTodo(todo_.id); }

QStringList TodoRow::actionNames() { return {QStringLiteral("Delete"), QStringLiteral("Due date")}; }

void TodoRow::perform(const QString& action) {
    if (action == QLatin1String("Delete")) deleteTodo();
    // Opened as if by keyboard, since it comes from an assistive-technology action.
    if (action == QLatin1String("Due date")) openDueDateMenu(MenuOpening::byKeyboard);
}

void TodoRow::openDueDateMenu(MenuOpening opening) {
    const auto buttons = hoverButtons();
    // Anchored at the first hover button (Due date) when shown, otherwise at the checkbox.
    popUp(makeDueDateMenu(), buttons.empty() ? static_cast<QWidget*>(checkbox_) : buttons.front(), opening);
}

QMenu* TodoRow::makeDueDateMenu() {
    auto* menu = new QMenu(this);
    AppModel* target = &model_;
    const Uuid id = todo_.id;
    // Copied into each callback, so the chosen date is computed when the item is chosen, not when
    // the menu opened.
    const RowClock clock = clock_;
    menu->addAction(QStringLiteral("Today"), [target, id, clock] { target->setTodoDueDate(id, clock.now()); });
    menu->addAction(QStringLiteral("Tomorrow"),
                    [target, id, clock] { target->setTodoDueDate(id, clock.calendar.addingDays(clock.now(), 1)); });
    menu->addAction(QStringLiteral("Next week"),
                    [target, id, clock] { target->setTodoDueDate(id, clock.calendar.addingDays(clock.now(), 7)); });
    // "No due date" is offered only when one is set.
    if (todo_.dueDate) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("No due date"), [target, id] { target->setTodoDueDate(id, std::nullopt); });
    }
    return menu;
}

void TodoRow::buildHoverControls(QWidget* container, QHBoxLayout* layout) {
    const IconButton::Style style{QSize(24, 24), IconButton::Shape::roundedRect, 7, 12, QFont::Medium, 0, 0.08};
    const QString title = QString::fromStdString(todo_.title);
    auto* calendar = new IconButton(BramloSymbol::calendar, QStringLiteral("Due date"), style, container);
    calendar->setObjectName(QStringLiteral("Due date"));
    calendar->setAccessibleName(QStringLiteral("Due date ") + title);
    setOpensMenu(calendar);
    connect(calendar, &QAbstractButton::clicked, this, [this, calendar] { openDueDateMenu(openingBy(calendar)); });
    auto* trash = new IconButton(BramloSymbol::trash, QStringLiteral("Delete"), style, container);
    trash->setObjectName(QStringLiteral("Delete"));
    trash->setAccessibleName(QStringLiteral("Delete ") + title);
    // Also used by RowAccessible's Delete action through perform.
    connect(trash, &QAbstractButton::clicked, this, [this] { deleteTodo(); });
    layout->addWidget(calendar);
    layout->addWidget(trash);
}

QMenu* TodoRow::makeContextMenu() {
    auto* menu = new QMenu(this);
    AppModel* target = &model_;
    const Uuid id = todo_.id;
    menu->addAction(todo_.isDone ? QStringLiteral("Mark as not done") : QStringLiteral("Mark as done"),
                    [target, id] { target->toggleTodo(id); });
    // What Alt+Up and Alt+Down do, for whoever doesn't know those keys.
    if (reordering_.canMoveUp || reordering_.canMoveDown) menu->addSeparator();
    if (reordering_.canMoveUp) menu->addAction(QStringLiteral("Move up"), this, [this] { moveBy(-1); });
    if (reordering_.canMoveDown) menu->addAction(QStringLiteral("Move down"), this, [this] { moveBy(1); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete"), [target, id] { target->deleteTodo(id); });
    return menu;
}

void TodoRow::moveBy(int places) {
    // Does nothing without a move callback, or when the row can't go in that direction.
    if (!reordering_.move || (places < 0 && !reordering_.canMoveUp) || (places > 0 && !reordering_.canMoveDown)) return;
    reordering_.move(this, places);
}

bool TodoRow::moveByKeyboard(int places) {
    // Taken also where the row can go no further, so the key does nothing else.
    moveBy(places);
    return true;
}

void TodoRow::contextMenuEvent(QContextMenuEvent* event) {
    openMenuAt(makeContextMenu(), event->globalPos(), contextMenuOpening(*event));
}

void TodoRow::mousePressEvent(QMouseEvent* event) {
    // Only a left press records a start point. Without one, mouseMoveEvent ignores motion.
    if (event->button() == Qt::LeftButton) pressAt_ = event->globalPosition().toPoint();
    ListRow::mousePressEvent(event);
}

void TodoRow::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint global = event->globalPosition().toPoint();
    // Dragging starts once the Manhattan distance reaches the drag threshold. With a threshold of
    // 10, a move of 6 right and 5 down (11) starts it.
    if (!dragging_ && (global - *pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        if (drag_.started) drag_.started(this);
    }
    // Reports every move after the start, including the move that started it.
    if (dragging_ && drag_.moved) drag_.moved(this, global);
}

void TodoRow::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasDragging = dragging_;
    // A release always clears the drag state. finished is called only if a drag had begun, so a
    // plain click never calls it.
    pressAt_.reset();
    dragging_ = false;
    if (wasDragging && drag_.finished) drag_.finished(this, event->globalPosition().toPoint());
}

// --- RowList

RowList::RowList(const QString& name, QWidget* parent) : QWidget(parent) {
    installMenuRowAccessibility();
    setAccessibleName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RowList::add(ListRow* row) {
    // layout() is the QVBoxLayout made in the constructor.
    layout()->addWidget(row);
    // Now rather than when the layout gets round to it: the keyboard may come back to it at once.
    row->show();
}

// --- EmptyRow

EmptyRow::EmptyRow(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 3, 6, 3);
    layout->addWidget(new PanelText(text, 12, QFont::Normal, SystemColors::secondary(), this), 1);
    setAccessibleName(text);
}

// The text is kept only as the accessible name.
QString EmptyRow::text() const { return accessibleName(); }

// --- Accessibility

namespace {

// The row is one element named by what it reads; its children are only the
// controls (the done-box, and the hover controls while they show), and its
// actions reach the hover controls' work even while they don't show.
class RowAccessible final : public QAccessibleWidget {
public:
    RowAccessible(ListRow* row, QStringList actions)
        : QAccessibleWidget(row, QAccessible::ListItem), actions_(std::move(actions)) {}

    QString text(QAccessible::Text t) const override {
        // The name is the row's summary set by its constructor, not gathered from its children.
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    // The count changes as hover controls come and go: 1 without them, 3 with them.
    int childCount() const override { return int(controls().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto all = controls();
        if (index < 0 || index >= int(all.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(all[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto all = controls();
        // Matches by object, and returns -1 for anything that isn't a current control.
        const auto at = std::find(all.begin(), all.end(), child ? child->object() : nullptr);
        return at == all.end() ? -1 : int(at - all.begin());
    }
    QStringList actionNames() const override { return actions_; }
    void doAction(const QString& action) override {
        // Names outside the row's list are ignored.
        if (!actions_.contains(action)) return;
        if (auto* reminder = qobject_cast<ReminderRow*>(widget())) reminder->perform(action);
        if (auto* todo = qobject_cast<TodoRow*>(widget())) todo->perform(action);
    }

private:
    std::vector<QObject*> controls() const {
        auto* row = static_cast<ListRow*>(widget());
        std::vector<QObject*> all{row->checkbox()};
        for (QAbstractButton* button : row->hoverButtons()) all.push_back(button);
        return all;
    }

    QStringList actions_;
};

QAccessibleInterface* rowAccessibleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning nullptr leaves the object to Qt's other factories.
    if (widget == nullptr) return nullptr;
    if (className == QLatin1String(ReminderRow::staticMetaObject.className()))
        return new RowAccessible(static_cast<ListRow*>(widget), ReminderRow::actionNames());
    if (className == QLatin1String(TodoRow::staticMetaObject.className()))
        return new RowAccessible(static_cast<ListRow*>(widget), TodoRow::actionNames());
    if (className == QLatin1String(RowList::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::List);
    return nullptr;
}

} // namespace

void installMenuRowAccessibility() {
    // The static flag registers the factory at most once, however many rows and lists are built.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(rowAccessibleFactory);
}

} // namespace bramlo
