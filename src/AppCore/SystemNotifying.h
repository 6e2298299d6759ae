#pragma once

#include "Reminders/Reminder.h"

namespace bramlo {

// Where the delivery coordinator posts a reminder as a desktop notification.
class SystemNotifying {
public:
    virtual ~SystemNotifying() = default;
    // Posts an immediate notification; a passive one makes no sound.
    virtual void notify(const Reminder& reminder, bool passive) = 0;
};

} // namespace bramlo
