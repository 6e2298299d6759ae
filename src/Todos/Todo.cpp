#include "Todos/Todo.h"

namespace bramlo {

bool Todo::isOverdue(Date at, const ZonedCalendar& calendar) const {
    if (isDone || !dueDate) return false;
    const auto dueDay = calendar.startOfDay(*dueDate);
    const auto today = calendar.startOfDay(at);
    // An instant the calendar can't place (out of range) is never called overdue.
    return dueDay && today && *dueDay < *today;
}

bool Todo::isDueToday(Date at, const ZonedCalendar& calendar) const {
    if (isDone || !dueDate) return false;
    return calendar.isSameDay(*dueDate, at);
}

} // namespace bramlo
