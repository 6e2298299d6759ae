#pragma once

#include "Reminders/Reminder.h"

namespace bramlo {

// Where the delivery coordinator shows a reminder with the buddy.
class PeekPresenting {
public:
    virtual ~PeekPresenting() = default;
    // True while a peek is on screen or animating; nothing new is shown then.
    virtual bool isBusy() const = 0;
    // Shows this reminder now; moreWaiting is how many others still wait.
    virtual void showReminder(const Reminder& reminder, int moreWaiting) = 0;
};

} // namespace bramlo
