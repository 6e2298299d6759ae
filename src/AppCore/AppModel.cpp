/*
 * Every command goes through a wrapper (recordOutcome, handleReminder or changeTodos) that runs it
 * and catches any std::exception. A caught error becomes the command error, prefixed with
 * saveErrorPrefix, and a success clears it. refresh then republishes the overdue, upcoming and
 * to-do lists. showError builds lastError and storageState from three sources: the command error,
 * the watched store's unsaved reason, and storage that is unavailable. To-do edits first pass
 * refusesChanges, then change the in-memory list, then write it to the store.
 */
#include "AppCore/AppModel.h"

#include "Support/ZonedCalendar.h"

namespace bramlo {

AppModel::AppModel(std::shared_ptr<ReminderEngine> engine, std::shared_ptr<TodoRepository> todoRepository, Clock now)
    : engine_(std::move(engine)), todoRepository_(std::move(todoRepository)), now_(std::move(now)) {}

AppModel::~AppModel() {
    // The observer captures this, so it is removed here; otherwise the store could call showError
    // on a destroyed model.
    if (unsaved_) unsaved_->unsavedReason().unobserve(unsavedObservation_);
}

void AppModel::setLastError(std::optional<std::string> text) {
    commandError_ = std::move(text);
    showError();
}

void AppModel::watchUnsavedChanges(std::shared_ptr<UnsavedChanges> store) {
    // The old store's observation is removed before the pointer is replaced, so an old store can't
    // keep calling showError.
    if (unsaved_) unsaved_->unsavedReason().unobserve(unsavedObservation_);
    unsaved_ = std::move(store);
    if (unsaved_) unsavedObservation_ = unsaved_->unsavedReason().observe([this] { showError(); });
    // Called even with no store, so lastError and storageState reflect the new store at once.
    showError();
}

void AppModel::setStorageUnavailable(std::string text) {
    storageUnavailable_ = std::move(text);
    showError();
}

void AppModel::showError() {
    // Example: command error "Couldn't save: disk full" with unsaved reason "locked" shows the
    // command error. After the next success clears it, lastError shows "Couldn't save: locked".
    // storageState ignores the command error entirely.
    const bool unsaved = unsaved_ && unsaved_->unsavedReason().value();
    std::optional<std::string> text = commandError_;
    if (!text && unsaved) text = std::string(saveErrorPrefix) + *unsaved_->unsavedReason().value();
    // The unavailable text is shown as given, without the prefix.
    if (!text) text = storageUnavailable_;
    // The state first: a view that redraws on the error then reads both as they are now.
    storageState_.set(storageUnavailable_ ? StorageState::unavailable
                      : unsaved           ? StorageState::unsaved
                                          : StorageState::kept);
    lastError_.set(std::move(text));
}

void AppModel::refresh() {
    overdue_.set(engine_->overdue());
    upcoming_.set(engine_->upcoming());
    todos_.set(todoList_.items());
}

void AppModel::loadTodos() {
    try {
        // allTodos runs before the assignment, so a throw leaves the working list untouched.
        todoList_ = TodoList(todoRepository_->allTodos());
        setLastError(std::nullopt);
    } catch (const std::exception& error) {
        failed(error);
    }
    refresh();
}

void AppModel::reload() {
    const std::vector<Uuid> gone = engine_->reload();
    // This read is not caught: a throw here leaves reload before the callbacks and the refresh.
    todoList_ = TodoList(todoRepository_->allTodos());
    if (onReminderHandled) {
        for (const Uuid& id : gone) onReminderHandled(id);
    }
    refresh();
}

WaitingSummary AppModel::summary() const {
    const Date now = now_();
    // One clock reading serves both the reminders and the to-dos, so they agree on what is
    // overdue.
    const auto overdueTodos = todoList_.overdueCount(now, ZonedCalendar::current());
    return WaitingSummary::make(engine_->reminders(), static_cast<int>(todoList_.openCount()),
                                static_cast<int>(overdueTodos), now);
}

std::optional<QuickAddResult> AppModel::preview(std::string_view text) const { return parser_.parse(text, now_()); }

std::optional<AppModel::QuickAddOutcome> AppModel::quickAdd(std::string_view text) {
    const auto parsed = parser_.parse(text, now_());
    // Blank or unparsable text adds nothing and leaves lastError as it was.
    if (!parsed) return std::nullopt;
    if (const ReminderDraft* draft = parsed->reminderDraft()) {
        auto reminder = addReminder(*draft);
        if (!reminder) return std::nullopt;
        return QuickAddOutcome::reminder(std::move(*reminder));
    }
    // With no reminder draft, the result is taken to carry a to-do title.
    auto todo = addTodo(*parsed->todoTitle(), std::nullopt);
    if (!todo) return std::nullopt;
    return QuickAddOutcome::todo(std::move(*todo));
}

std::optional<Reminder> AppModel::addReminder(const ReminderDraft& draft) {
    std::optional<Reminder> added;
    // added stays empty if the engine throws; the refresh still runs after either outcome.
    recordOutcome([&] { added = engine_->add(draft); });
    refresh();
    return added;
}

void AppModel::updateReminder(const Reminder& reminder) {
    handleReminder(reminder.id, [&] { engine_->update(reminder); });
}

void AppModel::deleteReminder(const Uuid& id) {
    handleReminder(id, [&] { engine_->deleteReminder(id); });
}

void AppModel::complete(const Uuid& id) {
    handleReminder(id, [&] { engine_->complete(id); });
}

void AppModel::snooze(const Uuid& id, SnoozeOption option) {
    handleReminder(id, [&] { engine_->snooze(id, option); });
}

void AppModel::handleReminder(const Uuid& id, const std::function<void()>& operation) {
    recordOutcome(operation);
    // Also after a failed save: the user has answered, so the reminder must not peek again from the queue.
    if (onReminderHandled) onReminderHandled(id);
    refresh();
}

std::optional<Todo> AppModel::addTodo(std::string_view title, std::optional<Date> dueDate) {
    // Refused here, the list is untouched and the error is already set.
    if (refusesChanges()) return std::nullopt;
    std::optional<Todo> todo;
    changeTodos([&] { todo = todoList_.add(title, dueDate, now_(), ZonedCalendar::current()); },
                [&] {
                    // A blank title yields no to-do, so nothing is written.
                    if (todo) todoRepository_->upsert(std::vector<Todo>{*todo});
                });
    refresh();
    // Refused: it isn't in the list either.
    if (todo && !todoList_.index(todo->id)) return std::nullopt;
    return todo;
}

void AppModel::toggleTodo(const Uuid& id) {
    editTodo(id, [&] { todoList_.toggle(id, now_()); });
}

void AppModel::renameTodo(const Uuid& id, std::string_view title) {
    editTodo(id, [&] { todoList_.rename(id, title); });
}

void AppModel::setTodoDueDate(const Uuid& id, std::optional<Date> dueDate) {
    editTodo(id, [&] { todoList_.setDueDate(id, dueDate, ZonedCalendar::current()); });
}

void AppModel::editTodo(const Uuid& id, const std::function<void()>& change) {
    if (refusesChanges()) return;
    // Gone from the list (deleted while a menu was open): nothing to store.
    if (todoList_.index(id)) {
        changeTodos(change, [&] {
            // The index is looked up again after the change and the item is stored at its current
            // position.
            if (const auto index = todoList_.index(id))
                todoRepository_->upsert(std::vector<Todo>{todoList_.items()[*index]});
        });
    }
    refresh();
}

void AppModel::deleteTodo(const Uuid& id) {
    if (refusesChanges()) return;
    changeTodos([&] { todoList_.deleteTodo(id); },
                [&] {
                    todoRepository_->deleteTodo(id);
                    // The remaining to-dos were renumbered; the store keeps the same order.
                    todoRepository_->upsert(todoList_.items());
                });
    refresh();
}

void AppModel::moveTodos(const std::set<std::size_t>& fromOffsets, std::ptrdiff_t toOffset) {
    if (refusesChanges()) return;
    changeTodos([&] { todoList_.move(fromOffsets, toOffset); }, [&] { todoRepository_->upsert(todoList_.items()); });
    refresh();
}

void AppModel::changeTodos(const std::function<void()>& change, const std::function<void()>& store) {
    // The copy is taken before the change so that ChangeRefused can restore it. Other failures
    // keep the change in the list with the error set. Both failure paths return before clearing
    // lastError.
    TodoList before = todoList_;
    change();
    try {
        store();
    } catch (const ChangeRefused& error) {
        todoList_ = std::move(before);
        failed(error);
        return;
    } catch (const std::exception& error) {
        failed(error);
        return;
    }
    setLastError(std::nullopt);
}
// With no store to keep them, to-do edits are refused before the list
// changes, as the engine refuses reminders: the list never shows a change
// that is gone at the next start.
bool AppModel::refusesChanges() {
    // A nullopt here means storage is usable and the command may go ahead.
    if (!storageUnavailable_) return false;
    setLastError(std::string(saveErrorPrefix) + *storageUnavailable_);
    return true;
}

bool AppModel::recordOutcome(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
    setLastError(std::nullopt);
    return true;
}

// Example: an error whose what() is "disk full" shows "Couldn't save: disk full".
void AppModel::failed(const std::exception& error) { setLastError(std::string(saveErrorPrefix) + error.what()); }

} // namespace bramlo
