#pragma once

// An alarm and a safety net that do nothing, for timing the engine's own work.

#include "Reminders/AlarmScheduling.h"
#include "Reminders/SafetyNetScheduling.h"

namespace bramlo::testing {

class NullAlarm : public AlarmScheduling {
public:
    void setAlarm(std::optional<Date>, std::function<void()>) override {}
};

class NullSafetyNet : public SafetyNetScheduling {
public:
    void replacePending(const std::vector<SafetyNetRequest>&) override {}
    void removePending(const std::vector<std::string>&) override {}
    void removeAllPending() override {}
    void removeDelivered(const std::vector<std::string>&) override {}
};

} // namespace bramlo::testing
