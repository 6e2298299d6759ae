#pragma once

#include "AppCore/StorageState.h"
#include "Reminders/QuickAddParser.h"
#include "Reminders/Reminder.h"
#include "Reminders/ReminderEngine.h"
#include "Reminders/ReminderSchedule.h"
#include "Persistence/UnsavedChanges.h"
#include "Reminders/SnoozeOption.h"
#include "Support/ObservedValue.h"
#include "Todos/Todo.h"
#include "Todos/TodoList.h"
#include "Todos/TodoRepository.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bramlo {

// The model behind the menu panel and the user's commands: it mirrors the
// engine's overdue and upcoming reminders and the to-do list, turns quick-add
// text into a reminder or a to-do, forwards every command to the engine or the
// to-do store, and keeps the text of the last failure for the panel's footer.
//
// A refused command becomes lastError ("Couldn't save: " and the reason),
// which the next successful command clears. What stays said for as long as it
// is true: changes the store holds but couldn't write (its reason, until they
// are on disk), and a store that can't keep anything at all. Observers hear
// of a list or the error only when it really changed. Main thread only.
class AppModel {
public:
    using Clock = std::function<Date()>;

    // What quick add made.
    class QuickAddOutcome {
    public:
        static QuickAddOutcome reminder(Reminder reminder) { return QuickAddOutcome(std::move(reminder)); }
        static QuickAddOutcome todo(Todo todo) { return QuickAddOutcome(std::move(todo)); }

        const Reminder* reminder() const { return std::get_if<Reminder>(&value_); }
        const Todo* todo() const { return std::get_if<Todo>(&value_); }

        bool operator==(const QuickAddOutcome&) const = default;

    private:
        explicit QuickAddOutcome(std::variant<Reminder, Todo> value) : value_(std::move(value)) {}
        std::variant<Reminder, Todo> value_;
    };

    static constexpr std::string_view saveErrorPrefix = "Couldn't save: ";

    // Dates come from `now`; days and the parser follow the system's current zone.
    AppModel(std::shared_ptr<ReminderEngine> engine, std::shared_ptr<TodoRepository> todoRepository,
             Clock now = Date::now);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const ObservedValue<std::vector<Reminder>>& overdue() const { return overdue_; }
    const ObservedValue<std::vector<Reminder>>& upcoming() const { return upcoming_; }
    const ObservedValue<std::vector<Todo>>& todos() const { return todos_; }
    const ObservedValue<std::optional<std::string>>& lastError() const { return lastError_; }
    // The controller puts start-up failures here in its own words; the next
    // successful command clears them.
    void setLastError(std::optional<std::string> text);
    // The last refused command's or start-up failure's text, which shows
    // before the lasting ones below until the next success.
    const std::optional<std::string>& commandError() const { return commandError_; }
    // The store to ask whether every change is on disk. While one isn't,
    // lastError says why, whatever else succeeds.
    void watchUnsavedChanges(std::shared_ptr<UnsavedChanges> store);
    // Nothing can be kept (the data file couldn't be opened): lastError says
    // so, in these words, for as long as it runs, and every to-do edit is
    // refused with them before the list changes ("Couldn't save: " first).
    void setStorageUnavailable(std::string text);
    // What lastError's lasting part stands for, apart from its words: changes
    // not on disk, or a store that keeps nothing. A refused command alone
    // leaves it as it was.
    const ObservedValue<StorageState>& storageState() const { return storageState_; }

    const ReminderEngine& engine() const { return *engine_; }
    const TodoList& todoList() const { return todoList_; }

    // After every reminder command but adding, even when saving failed, with
    // the reminder's id: answered reminders leave the delivery queue.
    std::function<void(const Uuid&)> onReminderHandled;

    // Re-reads the engine's overdue and upcoming reminders and the to-do list, in that order.
    void refresh();
    // Reads the to-dos from the store once at start-up; a failure keeps the
    // working list and sets lastError.
    void loadTodos();
    // After the store took a file another program wrote: the reminders and
    // the to-dos are read again, as a new start would read them, and
    // reminders gone with it leave the delivery queue (onReminderHandled).
    void reload();

    // What waits for the user now.
    WaitingSummary summary() const;
    // What quick add would make of the text now, without adding anything.
    std::optional<QuickAddResult> preview(std::string_view text) const;
    // Adds what the text says: nothing for blank text (lastError stays as it
    // was), else the new reminder or to-do, or nothing when it couldn't be saved.
    std::optional<QuickAddOutcome> quickAdd(std::string_view text);

    std::optional<Reminder> addReminder(const ReminderDraft& draft);
    void updateReminder(const Reminder& reminder);
    void deleteReminder(const Uuid& id);
    void complete(const Uuid& id);
    void snooze(const Uuid& id, SnoozeOption option);

    // The new to-do, also when saving it failed (it stays in the list); nothing
    // for a blank title or when the store refused it (ChangeRefused).
    std::optional<Todo> addTodo(std::string_view title, std::optional<Date> dueDate);
    void toggleTodo(const Uuid& id);
    void renameTodo(const Uuid& id, std::string_view title);
    void setTodoDueDate(const Uuid& id, std::optional<Date> dueDate);
    void deleteTodo(const Uuid& id);
    void moveTodos(const std::set<std::size_t>& fromOffsets, std::ptrdiff_t toOffset);

private:
    // Runs a reminder command: the engine's operation, the error text, the handled callback, the refresh.
    void handleReminder(const Uuid& id, const std::function<void()>& operation);
    // Changes one to-do and stores it alone; only refreshes when it is gone from the list.
    void editTodo(const Uuid& id, const std::function<void()>& change);
    // Whether storage is unavailable; then says so as the command's error.
    bool refusesChanges();
    // Runs a storage step and sets or clears lastError by its outcome.
    bool recordOutcome(const std::function<void()>& step);
    // Changes the to-do list and stores it. A change the store refuses
    // (ChangeRefused) leaves the list as it was, so it never shows what won't
    // be kept; another failure leaves it as the user made it, with the reason.
    void changeTodos(const std::function<void()>& change, const std::function<void()>& store);
    void failed(const std::exception& error);
    // lastError from what is wrong now: the command's error first, then
    // changes not on disk, then a store that keeps nothing.
    void showError();

    std::shared_ptr<ReminderEngine> engine_;
    std::shared_ptr<TodoRepository> todoRepository_;
    Clock now_;
    TodoList todoList_;
    QuickAddParser parser_;
    ObservedValue<std::vector<Reminder>> overdue_;
    ObservedValue<std::vector<Reminder>> upcoming_;
    ObservedValue<std::vector<Todo>> todos_;
    ObservedValue<std::optional<std::string>> lastError_;
    ObservedValue<StorageState> storageState_{StorageState::kept};
    std::optional<std::string> commandError_;
    std::optional<std::string> storageUnavailable_;
    // Held, so the observation can always be removed from it.
    std::shared_ptr<UnsavedChanges> unsaved_;
    ChangeObservers::Id unsavedObservation_ = 0;
};

} // namespace bramlo
