#pragma once

#include "Reminders/AlarmScheduling.h"
#include "Reminders/Reminder.h"
#include "Reminders/ReminderRepository.h"
#include "Reminders/SafetyNetScheduling.h"
#include "Reminders/SnoozeOption.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace bramlo {

// Owns the live list of reminders while the program runs. Every change goes
// to the repository first and is applied in memory once the repository took
// it; then the one alarm is re-armed and the safety-net plan replaced. A store
// that took a change but couldn't write it yet keeps it and says so on its
// own (UnsavedChanges), so the engine goes on with it; a repository that
// throws has refused the change, and then nothing changes here either.
//
// Main thread only. Callbacks are called after the engine's own state is
// complete and may call back into the engine.
class ReminderEngine {
public:
    using Clock = std::function<Date()>;

    ReminderEngine(std::shared_ptr<ReminderRepository> repository, std::shared_ptr<AlarmScheduling> alarm,
                   std::shared_ptr<SafetyNetScheduling> safetyNet, Clock now);
    ReminderEngine(const ReminderEngine&) = delete;
    ReminderEngine& operator=(const ReminderEngine&) = delete;

    // Reminders that have just become due and weren't handed off before.
    std::function<void(const std::vector<Reminder>&)> onDue;
    // After every operation that changed the list or its timing.
    std::function<void()> onChange;
    // The user's focus-mode setting; makes ordinary safety-net notifications quiet.
    bool focusModeEnabled = false;

    const std::vector<Reminder>& reminders() const { return reminders_; }
    bool isAsleep() const { return isAsleep_; }
    bool isHandedOff(const Uuid& id) const { return handedOff_.contains(id); }

    // Loads the list, catches up on missed repeats; returns the reminders waiting for the user.
    std::vector<Reminder> start();
    // Loads the list again after the repository took another program's file,
    // as a start would, but reminders already handed off and still there
    // aren't handed off twice: those that became due with it go to onDue,
    // and those gone with it leave the safety net and the notifications.
    // Returns the ids that are gone.
    std::vector<Uuid> reload();
    std::optional<Reminder> reminder(const Uuid& id) const;
    std::vector<Reminder> overdue() const;
    std::vector<Reminder> upcoming() const;

    Reminder add(const ReminderDraft& draft);
    void update(const Reminder& reminder);
    void deleteReminder(const Uuid& id);
    void complete(const Uuid& id);
    void snooze(const Uuid& id, SnoozeOption option);
    // Records the reminders as shown, all in one write. When the write fails
    // none of them is recorded and the error goes to the caller.
    void markPresented(const std::vector<Uuid>& ids);

    void willSleep();
    std::vector<Reminder> didWake();
    void timeZoneDidChange(const TimeZone& zone);
    void clockDidChange();
    void refreshSafetyNet();

    // A reminder whose missed repeats couldn't be saved would otherwise fire
    // again at once (and try to write again) in a loop: its alarm waits at
    // least this long after the failed catch-up. Every other reminder keeps
    // its exact time.
    static constexpr double retryDelayAfterFailedSave = 60.0;

private:
    void alarmFired();
    // Catches up, then hands off what needs presenting and wasn't handed off before; returns those.
    std::vector<Reminder> handOffNewlyDue();
    void save(const Reminder& reminder);
    // All of the list in one write; on an error none of it is applied.
    void saveAll(const std::vector<Reminder>& list);
    void applySaved(const Reminder& saved, Reminder* stored);
    void collapseMissedRepeats();
    std::vector<Reminder> schedulable() const;
    std::optional<Date> nextAlarmDate(const std::vector<Reminder>& list, Date now) const;
    void reschedule();
    std::vector<Reminder> handOff(std::vector<Reminder> due);
    void replaceSafetyNetPlan(const std::vector<Reminder>& schedulable);
    void notifyChange();
    // Presented copies of the reminders with these ids, in the order given.
    std::vector<Reminder> presentedCopies(const std::vector<Uuid>& ids, Date now) const;
    Reminder* find(const Uuid& id);

    std::vector<Reminder> reminders_;
    std::shared_ptr<ReminderRepository> repository_;
    std::shared_ptr<AlarmScheduling> alarm_;
    std::shared_ptr<SafetyNetScheduling> safetyNet_;
    Clock now_;
    bool isAsleep_ = false;
    std::unordered_set<Uuid> handedOff_;
    // Reminders left behind by the last catch-up because its save failed, and
    // when their alarm may fire again at the earliest. An id leaves when the
    // reminder is saved or deleted.
    std::unordered_set<Uuid> notCaughtUp_;
    Date catchUpRetryDate_;
    // The alarm handler holds this weakly: once the engine is gone, a late alarm does nothing.
    std::shared_ptr<ReminderEngine*> self_;
};

} // namespace bramlo
