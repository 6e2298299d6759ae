#pragma once

#include "Persistence/UnsavedChanges.h"
#include "Reminders/AlarmScheduling.h"
#include "Support/ChangeObservers.h"
#include "Support/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bramlo {

// Writes a store's unsaved changes again until they are on disk: a second
// after a write failed, then twice as long after each failed try, up to a
// minute. A change made meanwhile is written as it comes, which tries too.
// Each reason a write failed for is logged once, and so is the recovery.
// Main thread only.
class SaveRetry {
public:
    using Clock = std::function<Date()>;

    static constexpr double firstDelay = 1.0;
    static constexpr double longestDelay = 60.0;

    SaveRetry(std::shared_ptr<UnsavedChanges> store, std::shared_ptr<AlarmScheduling> timer, Clock now);
    ~SaveRetry();
    SaveRetry(const SaveRetry&) = delete;
    SaveRetry& operator=(const SaveRetry&) = delete;

    // How long after a failure the next try comes.
    double delay() const { return delay_; }
    // The last try, on the way out; returns whether everything is on disk.
    bool saveBeforeQuit();

private:
    void reasonChanged();
    void retry();
    void arm();

    std::shared_ptr<UnsavedChanges> store_;
    std::shared_ptr<AlarmScheduling> timer_;
    Clock now_;
    double delay_ = firstDelay;
    // Whether a try is planned: set from the first failure until the changes are on disk.
    bool retrying_ = false;
    std::optional<std::string> loggedReason_;
    ChangeObservers::Id observation_ = 0;
    // The timer's handler holds this weakly: a retry due after the object is gone does nothing.
    std::shared_ptr<SaveRetry*> self_;
};

} // namespace bramlo
