#pragma once

// A real AppModel over an in-memory store, at a fixed moment in UTC, with
// helpers to fill it: what the menu panel's tests look at.

#include "AppCore/AppModel.h"
#include "BramloApp/menu/MenuRows.h"
#include "Persistence/InMemoryStore.h"
#include "TestSupport/Dates.h"
#include "TestSupport/NullSchedulers.h"
#include "TestSupport/ScopedTimeZone.h"

#include <memory>
#include <string>

namespace bramlo::testing {

struct MenuTestModel {
    // The model reads days and quick-add times in the system zone, the rows in
    // the clock's: both UTC here, whatever zone the suite runs in.
    ScopedTimeZone zone{"UTC"};
    Date now = utc(2026, 3, 6, 10, 7, 30); // a Friday morning
    std::shared_ptr<InMemoryStore> store = std::make_shared<InMemoryStore>(std::vector<Reminder>{},
                                                                           std::vector<Todo>{});
    std::shared_ptr<ReminderEngine> engine = std::make_shared<ReminderEngine>(store, std::make_shared<NullAlarm>(),
                                                                              std::make_shared<NullSafetyNet>(),
                                                                              [this] { return now; });
    AppModel model{engine, store, [this] { return now; }};

    MenuTestModel() {
        engine->start();
        model.loadTodos();
    }

    RowClock clock() const {
        return RowClock{[this] { return now; }, calendarIn("UTC"), icu::Locale("en", "US")};
    }

    Reminder addReminder(const std::string& title, double secondsFromNow, bool highPriority = false,
                         RepeatRule rule = RepeatRule::none) {
        return *model.addReminder(ReminderDraft{title, std::nullopt, now + secondsFromNow, rule, highPriority});
    }

    Todo addTodo(const std::string& title, std::optional<Date> due = std::nullopt) {
        return *model.addTodo(title, due);
    }
};

} // namespace bramlo::testing
