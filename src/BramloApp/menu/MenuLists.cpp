#include "BramloApp/menu/MenuLists.h"

#include "BramloApp/menu/MenuPanelText.h"
#include "BramloApp/menu/PointerRetrace.h"
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloSectionHeader.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/RetireLater.h"
#include "DesignSystem/ScrollToFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace bramlo {

MenuLists::MenuLists(AppModel& model, RowClock clock, EditAction onEdit, QWidget* parent)
    : QScrollArea(parent), model_(model), clock_(std::move(clock)), onEdit_(std::move(onEdit)), content_(new QWidget),
      dropIndicator_(nullptr) {
    setFrameShape(QFrame::NoFrame);
    // The rows' controls take the keyboard, not the scrolling frame around them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setObjectName(QStringLiteral("BramloListsViewport"));
    content_->setObjectName(QStringLiteral("BramloListsContent"));
    // By name, so that the rows' menus keep their own backgrounds.
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                 "#BramloListsViewport, #BramloListsContent { background: transparent; }"
                                 "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
                                 "QScrollBar::handle:vertical { background: rgba(127,127,127,0.45);"
                                 " border-radius: 3px; min-height: 24px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    setWidget(content_);
    dropIndicator_ = new QWidget(content_);
    dropIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropIndicator_->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 1px;").arg(BramloTheme::teal().name()));
    dropIndicator_->hide();
    scrollAreasFollowFocus();
    rebuild();
}

QWidget* MenuLists::sectionHeader(BramloSectionHeader* header, int topPadding, int height) {
    auto* wrapper = new QWidget(content_);
    auto* layout = new QVBoxLayout(wrapper);
    layout->setContentsMargins(10, topPadding, 10, 0);
    layout->addWidget(header, 0, Qt::AlignLeft | Qt::AlignVCenter);
    wrapper->setFixedHeight(height);
    return wrapper;
}

std::vector<QWidget*> MenuLists::takeRows() {
    reminderRows_.clear();
    todoRows_.clear();
    emptyRows_.clear();
    // The stretch at the end goes with them; the new rows bring their own.
    QLayout* layout = content_->layout();
    for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem() != nullptr) delete layout->takeAt(i);
    return std::exchange(built_, {});
}

std::vector<ListRow*> MenuLists::rows() const {
    std::vector<ListRow*> all(reminderRows_.begin(), reminderRows_.end());
    all.insert(all.end(), todoRows_.begin(), todoRows_.end());
    return all;
}

std::optional<MenuLists::KeyboardSpot> MenuLists::keyboardSpot() const {
    const QWidget* focused = QApplication::focusWidget();
    if (!focused) return std::nullopt;
    const auto all = rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->isAncestorOf(focused)) continue;
        const auto buttons = all[i]->hoverButtons();
        const auto button = std::find(buttons.begin(), buttons.end(), focused);
        const std::size_t control = button == buttons.end() ? 0 : std::size_t(button - buttons.begin()) + 1;
        if (auto* reminder = qobject_cast<ReminderRow*>(all[i]))
            return KeyboardSpot{i, reminder->reminder().id, control};
        if (auto* todo = qobject_cast<TodoRow*>(all[i])) return KeyboardSpot{i, todo->todo().id, control};
    }
    return std::nullopt;
}

void MenuLists::restoreKeyboard(const KeyboardSpot& spot, std::vector<QWidget*>& old) {
    ListRow* target = nullptr;
    for (ListRow* row : rows()) {
        auto* reminder = qobject_cast<ReminderRow*>(row);
        auto* todo = qobject_cast<TodoRow*>(row);
        if ((reminder && reminder->reminder().id == spot.id) || (todo && todo->todo().id == spot.id)) target = row;
    }
    if (!target) {
        // A row that went (done, deleted, snoozed out of sight) leaves the
        // keyboard on the one now in its place, but not yet: the model
        // refreshes its lists one after another, and a reminder that leaves
        // the overdue list joins the upcoming one a moment later. Meanwhile
        // the keyboard waits, unannounced, on what it was on.
        displacedKeyboard_ = spot;
        parkKeyboard(old);
        settleDisplacedKeyboardLater();
        return;
    }
    displacedKeyboard_.reset();
    // The same control of the same row: the one a menu opened from (Due date,
    // Snooze) or a move started on. Its controls are made first, so that the
    // keyboard goes straight to it and not by way of the done-box.
    QWidget* destination = target->checkbox();
    if (spot.control > 0) {
        target->setHovering(true);
        const auto buttons = target->hoverButtons();
        if (spot.control - 1 < buttons.size()) destination = buttons[spot.control - 1];
    }
    destination->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(target);
    dropParked();
}

bool MenuLists::keyboardParked() const {
    const QWidget* focused = QApplication::focusWidget();
    return parked_ && focused && parked_->isAncestorOf(focused);
}

void MenuLists::parkKeyboard(std::vector<QWidget*>& old) {
    const QWidget* focused = QApplication::focusWidget();
    const auto holder = std::find_if(old.begin(), old.end(),
                                     [focused](QWidget* w) { return w->isAncestorOf(focused); });
    if (holder == old.end()) return;
    dropParked();
    parked_ = *holder;
    old.erase(holder);
    content_->layout()->removeWidget(parked_);
    // Out of sight, not hidden: a hidden widget passes the keyboard on.
    parked_->move(-parked_->width() - 1, 0);
}

void MenuLists::dropParked() {
    retireLater(parked_);
    parked_ = nullptr;
}

void MenuLists::settleDisplacedKeyboardLater() {
    if (settlingDisplacedKeyboard_) return;
    settlingDisplacedKeyboard_ = true;
    // The model refreshes its lists one after another, all in one turn of the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            settlingDisplacedKeyboard_ = false;
            const std::optional<KeyboardSpot> spot = std::exchange(displacedKeyboard_, std::nullopt);
            const auto all = rows();
            if (spot && keyboardParked() && !all.empty()) {
                ListRow* target = all[std::min(spot->index, all.size() - 1)];
                target->checkbox()->setFocus(Qt::OtherFocusReason);
                ensureWidgetVisible(target);
            }
            dropParked();
        },
        Qt::QueuedConnection);
}

bool MenuLists::giveKeyboardTo(const Uuid& reminderId) {
    for (ReminderRow* row : reminderRows_) {
        if (row->reminder().id != reminderId) continue;
        row->checkbox()->setFocus(Qt::OtherFocusReason);
        ensureWidgetVisible(row);
        return true;
    }
    return false;
}

std::vector<QWidget*> MenuLists::tabStops() const {
    std::vector<QWidget*> stops;
    for (ListRow* row : rows()) {
        stops.push_back(row->checkbox());
        for (QAbstractButton* button : row->hoverButtons()) stops.push_back(button);
    }
    return stops;
}

void MenuLists::rebuild() {
    std::optional<KeyboardSpot> spot = keyboardSpot();
    // Waiting for the row it was on, which may come back now.
    if (displacedKeyboard_ && (spot || keyboardParked())) spot = displacedKeyboard_;
    // The old rows go only once the keyboard is on a new one: hidden while
    // they hold it, they would pass it on to whatever follows them in the Tab
    // cycle (the footer's Settings), and a screen reader would say so.
    std::vector<QWidget*> old = takeRows();
    auto* layout = static_cast<QVBoxLayout*>(content_->layout());
    const auto& overdue = model_.overdue().value();
    const auto& upcoming = model_.upcoming().value();
    const auto& todos = model_.todos().value();
    auto add = [&](QWidget* widget) {
        layout->addWidget(widget);
        built_.push_back(widget);
        // Now rather than when the layout gets round to it: the keyboard may come back to it at once.
        widget->show();
    };
    // A section's list comes with its first row: an empty section shows its empty row instead.
    auto listOf = [&](RowList*& list, const QString& name) {
        if (list == nullptr) {
            list = new RowList(name, content_);
            add(list);
        }
        return list;
    };
    auto addRow = [&](RowList* list, ListRow* row) {
        list->add(row);
        connect(row, &ListRow::pressedByPointer, this, &MenuLists::rowPressed);
    };

    // A count of what couldn't be read would say the lists are empty.
    const bool readable = *model_.storageState() != StorageState::unavailable;
    auto countIf = [readable](std::size_t n) {
        return readable ? std::optional<long long>(static_cast<long long>(n)) : std::nullopt;
    };
    remindersHeader_ = new BramloSectionHeader(QStringLiteral("Reminders"), countIf(overdue.size() + upcoming.size()));
    add(sectionHeader(remindersHeader_, 6, 28));
    if (overdue.empty() && upcoming.empty()) {
        auto* empty = new EmptyRow(QString::fromStdString(MenuPanelText::emptyRemindersRow(*model_.storageState())),
                                   content_);
        empty->setFixedHeight(MenuPanelText::reminderRowHeight);
        emptyRows_.push_back(empty);
        add(empty);
    }
    RowList* reminderList = nullptr;
    auto addReminder = [&](const Reminder& reminder, bool isOverdue) {
        RowList* list = listOf(reminderList, QStringLiteral("Reminders"));
        auto* row = new ReminderRow(
            reminder, isOverdue, model_, [this, reminder] { onEdit_(reminder); }, clock_, list);
        row->setFixedHeight(MenuPanelText::reminderRowHeight);
        reminderRows_.push_back(row);
        addRow(list, row);
    };
    for (const Reminder& reminder : overdue) addReminder(reminder, true);
    const std::size_t shown = std::min(upcoming.size(), MenuPanelText::shownUpcoming);
    for (std::size_t i = 0; i < shown; ++i) addReminder(upcoming[i], false);

    todosHeader_ = new BramloSectionHeader(QStringLiteral("Todos"),
                                           countIf(static_cast<std::size_t>(std::count_if(
                                               todos.begin(), todos.end(), [](const Todo& t) { return !t.isDone; }))));
    add(sectionHeader(todosHeader_, 10, 32));
    if (todos.empty()) {
        auto* empty = new EmptyRow(QString::fromStdString(MenuPanelText::emptyTodosRow(*model_.storageState())),
                                   content_);
        empty->setFixedHeight(MenuPanelText::todoRowHeight);
        emptyRows_.push_back(empty);
        add(empty);
    }
    TodoRow::DragHandler drag{
        [this](TodoRow*) { dropIndicator_->show(); },
        [this](TodoRow* row, QPoint global) { dragMoved(row, global); },
        [this](TodoRow* row, QPoint global) { dragFinished(row, global); },
    };
    RowList* todoList = nullptr;
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const Todo& todo = todos[i];
        RowList* list = listOf(todoList, QStringLiteral("Todos"));
        TodoRow::Reordering reordering{[this](TodoRow* row, int places) { moveRow(row, places); }, i > 0,
                                       i + 1 < todos.size()};
        auto* row = new TodoRow(todo, model_, clock_, drag, std::move(reordering), list);
        row->setFixedHeight(MenuPanelText::todoRowHeight);
        todoRows_.push_back(row);
        addRow(list, row);
    }
    layout->addStretch(0);
    naturalHeight_ = MenuPanelText::listHeight(overdue.size(), upcoming.size(), todos.size());
    applyHeight();
    dropIndicator_->raise();
    emit rowsRebuilt();
    if (spot) restoreKeyboard(*spot, old);
    // Later, not now: a row's own action (a checkbox, a menu) may be what changed the model.
    for (QWidget* widget : old) retireLater(widget);
    followPointerLater();
}

void MenuLists::followPointerLater() {
    if (followingPointer_) return;
    followingPointer_ = true;
    // Not now: the change may come from a click still being handled, and the new rows have no places yet.
    QMetaObject::invokeMethod(
        this,
        [this] {
            followingPointer_ = false;
            if (isVisible()) retracePointer(window());
        },
        Qt::QueuedConnection);
}

void MenuLists::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Back from the editor, or first shown: the rows were made or moved while hidden.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    followPointerLater();
}

bool MenuLists::eventFilter(QObject* watched, QEvent* event) {
    // A panel that grows or shrinks upwards moves its rows under a still pointer.
    if (watched == watchedWindow_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followPointerLater();
    return QScrollArea::eventFilter(watched, event);
}

void MenuLists::setHeightLimit(std::optional<int> limit) {
    heightLimit_ = limit;
    applyHeight();
}

void MenuLists::applyHeight() {
    int height = naturalHeight_;
    if (heightLimit_) height = std::min(height, std::max(*heightLimit_, MenuPanelText::smallestListHeight));
    setFixedHeight(height);
}

QRect MenuLists::placeInContent(const QWidget* row) const { return {row->mapTo(content_, QPoint(0, 0)), row->size()}; }

std::size_t MenuLists::dropOffset(QPoint globalPosition) const {
    const int y = content_->mapFromGlobal(globalPosition).y();
    std::size_t offset = 0;
    for (const TodoRow* row : todoRows_)
        if (placeInContent(row).center().y() < y) ++offset;
    return offset;
}

void MenuLists::dragMoved(TodoRow*, QPoint globalPosition) {
    const std::size_t offset = dropOffset(globalPosition);
    if (todoRows_.empty()) return;
    const int y = offset < todoRows_.size() ? placeInContent(todoRows_[offset]).top()
                                            : placeInContent(todoRows_.back()).bottom() + 1;
    dropIndicator_->setGeometry(12, y - 1, content_->width() - 24, 2);
    dropIndicator_->show();
    dropIndicator_->raise();
    ensureVisible(0, y, 0, 24);
}

void MenuLists::dragFinished(TodoRow* row, QPoint globalPosition) {
    dropIndicator_->hide();
    const auto from = std::find(todoRows_.begin(), todoRows_.end(), row);
    if (from == todoRows_.end()) return;
    const auto fromOffset = std::size_t(from - todoRows_.begin());
    const std::size_t to = dropOffset(globalPosition);
    // Dropping a row just above or below itself leaves it where it is.
    if (to == fromOffset || to == fromOffset + 1) return;
    model_.moveTodos({fromOffset}, static_cast<std::ptrdiff_t>(to));
}

void MenuLists::moveRow(TodoRow* row, int places) {
    const auto at = std::find(todoRows_.begin(), todoRows_.end(), row);
    if (at == todoRows_.end() || places == 0) return;
    const auto from = static_cast<std::ptrdiff_t>(at - todoRows_.begin());
    const auto count = static_cast<std::ptrdiff_t>(todoRows_.size());
    // As a drop: the offset counts the rows before which it lands, itself included.
    const std::ptrdiff_t to = places < 0 ? from + places : from + places + 1;
    if (to < 0 || to > count) return;
    model_.moveTodos({std::size_t(from)}, to);
}

} // namespace bramlo
