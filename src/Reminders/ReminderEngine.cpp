#include "Reminders/ReminderEngine.h"

#include "Reminders/Recurrence.h"
#include "Reminders/ReminderActions.h"
#include "Reminders/ReminderSchedule.h"
#include "Support/Text.h"

#include <algorithm>
#include <exception>

namespace bramlo {
namespace {

constexpr double safetyNetDelay = 30.0;
constexpr int safetyNetLimit = 60;
constexpr const char* fallbackTitle = "Reminder";

std::vector<std::string> identifiers(const std::vector<Uuid>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (const Uuid& id : ids) out.push_back(SafetyNetPlan::identifier(id));
    return out;
}

} // namespace

ReminderEngine::ReminderEngine(std::shared_ptr<ReminderRepository> repository, std::shared_ptr<AlarmScheduling> alarm,
                               std::shared_ptr<SafetyNetScheduling> safetyNet, Clock now)
    : repository_(std::move(repository)),
      alarm_(std::move(alarm)),
      safetyNet_(std::move(safetyNet)),
      now_(std::move(now)),
      self_(std::make_shared<ReminderEngine*>(this)) {}

// Look-ups

Reminder* ReminderEngine::find(const Uuid& id) {
    const auto it = std::find_if(reminders_.begin(), reminders_.end(), [&](const Reminder& r) { return r.id == id; });
    return it == reminders_.end() ? nullptr : &*it;
}

std::optional<Reminder> ReminderEngine::reminder(const Uuid& id) const {
    for (const Reminder& r : reminders_) {
        if (r.id == id) return r;
    }
    return std::nullopt;
}

std::vector<Reminder> ReminderEngine::overdue() const { return ReminderSchedule::overdue(reminders_, now_()); }

std::vector<Reminder> ReminderEngine::upcoming() const { return ReminderSchedule::upcoming(reminders_, now_()); }

// Saving and planning

void ReminderEngine::save(const Reminder& reminder) {
    try {
        repository_->upsert(reminder);
    } catch (...) {
        saveFailedSinceReschedule_ = true;
        throw;
    }
    if (Reminder* stored = find(reminder.id)) {
        if (stored->fireDate() != reminder.fireDate() || reminder.isCompleted()) handedOff_.erase(reminder.id);
        *stored = reminder;
    } else {
        reminders_.push_back(reminder);
    }
}

void ReminderEngine::collapseMissedRepeats() {
    const Date now = now_();
    const std::vector<Reminder> snapshot = reminders_;
    for (const Reminder& r : snapshot) {
        const Reminder moved = ReminderActions::collapseMissedOccurrences(r, now);
        if (moved == r) continue;
        try {
            save(moved);
        } catch (...) {
            // Left at its old due date; the next catch-up moves it again.
        }
    }
}

std::vector<Reminder> ReminderEngine::schedulable() const {
    std::vector<Reminder> list = reminders_;
    for (Reminder& r : list) {
        // Handed to the app core and waiting to be shown: plan it as shown.
        if (handedOff_.contains(r.id) && !r.isPresented()) r.lastPresentedAt = r.fireDate();
    }
    return list;
}

void ReminderEngine::reschedule() {
    if (isAsleep_) return;
    const Date now = now_();
    const auto next = ReminderSchedule::nextAlarmDate(schedulable(), now);
    if (!next) {
        alarm_->setAlarm(std::nullopt, [] {});
    } else {
        Date when = std::max(now, *next);
        if (saveFailedSinceReschedule_) when = std::max(when, now + retryDelayAfterFailedSave);
        std::weak_ptr<ReminderEngine*> weak = self_;
        alarm_->setAlarm(when, [weak] {
            if (const auto engine = weak.lock()) (*engine)->alarmFired();
        });
    }
    saveFailedSinceReschedule_ = false;
    replaceSafetyNetPlan();
}

void ReminderEngine::replaceSafetyNetPlan() {
    if (isAsleep_) return;
    safetyNet_->replacePending(
        SafetyNetPlan::requests(schedulable(), now_(), focusModeEnabled, safetyNetDelay, safetyNetLimit));
}

void ReminderEngine::refreshSafetyNet() { replaceSafetyNetPlan(); }

std::vector<Reminder> ReminderEngine::handOff(std::vector<Reminder> due) {
    for (const Reminder& r : due) handedOff_.insert(r.id);
    reschedule();
    return due;
}

void ReminderEngine::notifyChange() {
    if (onChange) onChange();
}

void ReminderEngine::settleAfterPartialFailure(int changed) {
    // Reminders saved before the failure are real changes: the alarm, the plan
    // and the lists must not keep showing their old times.
    const std::exception_ptr error = std::current_exception();
    if (changed > 0) {
        reschedule();
        notifyChange();
    }
    std::rethrow_exception(error);
}

// Life cycle and system events

std::vector<Reminder> ReminderEngine::start() {
    reminders_ = repository_->allReminders();
    handedOff_.clear();
    collapseMissedRepeats();
    return handOff(ReminderSchedule::needingPresentation(reminders_, now_()));
}

void ReminderEngine::alarmFired() {
    collapseMissedRepeats();
    std::vector<Reminder> fresh;
    for (Reminder& r : ReminderSchedule::needingPresentation(reminders_, now_())) {
        if (!handedOff_.contains(r.id)) fresh.push_back(std::move(r));
    }
    handOff(fresh);
    if (fresh.empty()) return;
    if (onDue) onDue(fresh);
    notifyChange();
}

void ReminderEngine::willSleep() {
    isAsleep_ = true;
    alarm_->setAlarm(std::nullopt, [] {});
    safetyNet_->removeAllPending();
}

std::vector<Reminder> ReminderEngine::didWake() {
    isAsleep_ = false;
    collapseMissedRepeats();
    return handOff(ReminderSchedule::needingPresentation(reminders_, now_()));
}

void ReminderEngine::timeZoneDidChange(const TimeZone& zone) {
    const std::vector<Reminder> snapshot = reminders_;
    int changed = 0;
    for (const Reminder& r : snapshot) {
        if (r.isCompleted()) continue;
        const Reminder moved = ReminderActions::relocate(r, zone);
        if (moved == r) continue;
        try {
            save(moved);
        } catch (...) {
            settleAfterPartialFailure(changed);
        }
        ++changed;
    }
    reschedule();
    notifyChange();
}

void ReminderEngine::clockDidChange() {
    collapseMissedRepeats();
    reschedule();
    notifyChange();
}

// The user's operations

Reminder ReminderEngine::add(const ReminderDraft& draft) {
    std::string title = text::trimmed(draft.title);
    if (title.empty()) title = fallbackTitle;
    std::optional<std::string> note;
    if (draft.note) {
        std::string trimmedNote = text::trimmed(*draft.note);
        if (!trimmedNote.empty()) note = std::move(trimmedNote);
    }
    const Reminder reminder(Uuid::random(), std::move(title), std::move(note), draft.dueDate, SystemZone::current(),
                            draft.repeatRule, draft.isHighPriority, now_());
    save(reminder);
    reschedule();
    notifyChange();
    return reminder;
}

void ReminderEngine::update(const Reminder& reminder) {
    Reminder toSave = reminder;
    if (const auto stored = this->reminder(reminder.id)) {
        if (stored->dueDate != reminder.dueDate || stored->repeatRule != reminder.repeatRule) {
            // Rescheduled by the user: the new due date is the new anchor and the old state goes.
            toSave.anchorDate = reminder.dueDate;
            toSave.snoozedUntil.reset();
            toSave.lastPresentedAt.reset();
            toSave.completedAt.reset();
        }
    }
    save(toSave);
    reschedule();
    notifyChange();
}

void ReminderEngine::deleteReminder(const Uuid& id) {
    repository_->deleteReminder(id);
    std::erase_if(reminders_, [&](const Reminder& r) { return r.id == id; });
    handedOff_.erase(id);
    const std::vector<std::string> ids{SafetyNetPlan::identifier(id)};
    safetyNet_->removePending(ids);
    safetyNet_->removeDelivered(ids);
    reschedule();
    notifyChange();
}

void ReminderEngine::complete(const Uuid& id) {
    const auto stored = reminder(id);
    if (!stored) return;
    save(ReminderActions::complete(*stored, now_(), ZonedCalendar::current()));
    safetyNet_->removeDelivered({SafetyNetPlan::identifier(id)});
    reschedule();
    notifyChange();
}

void ReminderEngine::snooze(const Uuid& id, SnoozeOption option) {
    const auto stored = reminder(id);
    if (!stored) return;
    Reminder snoozed = *stored;
    snoozed.snoozedUntil = snooze_option::wakeDate(option, now_(), ZonedCalendar::current());
    save(snoozed);
    safetyNet_->removeDelivered({SafetyNetPlan::identifier(id)});
    reschedule();
    notifyChange();
}

void ReminderEngine::markPresented(const std::vector<Uuid>& ids) {
    const Date now = now_();
    int changed = 0;
    for (const Uuid& id : ids) {
        const auto stored = reminder(id);
        if (!stored) continue;
        try {
            save(ReminderActions::markPresented(*stored, now));
        } catch (...) {
            settleAfterPartialFailure(changed);
        }
        handedOff_.erase(id);
        ++changed;
    }
    const std::vector<std::string> names = identifiers(ids);
    safetyNet_->removePending(names);
    safetyNet_->removeDelivered(names);
    reschedule();
    notifyChange();
}

} // namespace bramlo
