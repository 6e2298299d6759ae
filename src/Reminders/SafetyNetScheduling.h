#pragma once

#include "Reminders/SafetyNetPlan.h"

#include <string>
#include <vector>

namespace bramlo {

// The pending and delivered desktop notifications that back up the engine's
// own alarm. None of the operations reports an error: a notification that
// can't be scheduled must not stop a reminder from being saved.
class SafetyNetScheduling {
public:
    virtual ~SafetyNetScheduling() = default;
    // Afterwards the pending notifications are exactly these (by identifier).
    virtual void replacePending(const std::vector<SafetyNetRequest>& requests) = 0;
    virtual void removePending(const std::vector<std::string>& identifiers) = 0;
    virtual void removeAllPending() = 0;
    virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;
};

} // namespace bramlo
