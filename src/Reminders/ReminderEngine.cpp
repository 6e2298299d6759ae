#include "Reminders/ReminderEngine.h"

#include "Reminders/Recurrence.h"
#include "Reminders/ReminderActions.h"
#include "Reminders/ReminderSchedule.h"
#include "Support/FirstPositions.h"
#include "Support/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace bramlo {
namespace {

constexpr double safetyNetDelay = 30.0;
constexpr int safetyNetLimit = 60;
constexpr const char* fallbackTitle = "Reminder";

// NaN or an infinity would arm the alarm for "now" again and again, and the
// data file can't hold it: refused before anything is written.
void requireFiniteDates(const Reminder& reminder) {
    const auto check = [&](std::optional<Date> date, const char* what) {
        if (date && !std::isfinite(date->referenceSeconds())) {
            throw std::invalid_argument(std::string("The ") + what + " of \"" + reminder.title +
                                        "\" is not a valid date and time.");
        }
    };
    check(reminder.dueDate, "due date");
    check(reminder.anchorDate, "first date");
    check(reminder.snoozedUntil, "snooze end");
    check(reminder.completedAt, "completion time");
    check(reminder.lastPresentedAt, "time last shown");
    check(reminder.createdAt, "creation time");
}

std::vector<std::string> identifiers(const std::vector<Uuid>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (const Uuid& id : ids) out.push_back(SafetyNetPlan::identifier(id));
    return out;
}

} // namespace

ReminderEngine::ReminderEngine(std::shared_ptr<ReminderRepository> repository, std::shared_ptr<AlarmScheduling> alarm,
                               std::shared_ptr<SafetyNetScheduling> safetyNet, Clock now)
    : repository_(std::move(repository)), alarm_(std::move(alarm)), safetyNet_(std::move(safetyNet)),
      now_(std::move(now)), self_(std::make_shared<ReminderEngine*>(this)) {}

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
    requireFiniteDates(reminder);
    repository_->upsert(reminder);
    applySaved(reminder, find(reminder.id));
}

void ReminderEngine::saveAll(const std::vector<Reminder>& list) {
    for (const Reminder& reminder : list) requireFiniteDates(reminder);
    repository_->upsert(list);
    // One walk of the list instead of a search per reminder: a catch-up may move thousands.
    std::unordered_map<Uuid, std::size_t> position = FirstPositions::of(list, reminders_);
    for (const Reminder& reminder : list) {
        std::size_t& at = position[reminder.id];
        const bool isNew = at == FirstPositions::absent;
        if (isNew) at = reminders_.size();
        applySaved(reminder, isNew ? nullptr : &reminders_[at]);
    }
}

void ReminderEngine::applySaved(const Reminder& saved, Reminder* stored) {
    notCaughtUp_.erase(saved.id);
    if (stored) {
        if (stored->fireDate() != saved.fireDate() || saved.isCompleted()) handedOff_.erase(saved.id);
        *stored = saved;
    } else {
        reminders_.push_back(saved);
    }
}

void ReminderEngine::collapseMissedRepeats() {
    const Date now = now_();
    notCaughtUp_.clear();
    std::vector<Reminder> moved;
    for (const Reminder& r : reminders_) {
        Reminder collapsed = ReminderActions::collapseMissedOccurrences(r, now);
        if (collapsed != r) moved.push_back(std::move(collapsed));
    }
    if (moved.empty()) return;
    try {
        saveAll(moved);
    } catch (...) {
        // Left at their old due dates; the next catch-up moves them again.
        for (const Reminder& r : moved) notCaughtUp_.insert(r.id);
        catchUpRetryDate_ = now + retryDelayAfterFailedSave;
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

std::optional<Date> ReminderEngine::nextAlarmDate(const std::vector<Reminder>& list, Date now) const {
    if (notCaughtUp_.empty()) return ReminderSchedule::nextAlarmDate(list, now);
    std::optional<Date> earliest;
    for (const Reminder& r : list) {
        auto date = ReminderSchedule::nextAlarmDate(r, now);
        if (date && notCaughtUp_.contains(r.id)) date = std::max(*date, catchUpRetryDate_);
        if (date && (!earliest || *date < *earliest)) earliest = date;
    }
    return earliest;
}

void ReminderEngine::reschedule() {
    if (isAsleep_) return;
    const Date now = now_();
    // One copy of the list for the alarm and the plan: with many thousands of
    // reminders the copy costs more than either.
    const std::vector<Reminder> list = schedulable();
    const auto next = nextAlarmDate(list, now);
    if (!next) {
        alarm_->setAlarm(std::nullopt, [] {});
    } else {
        std::weak_ptr<ReminderEngine*> weak = self_;
        alarm_->setAlarm(std::max(now, *next), [weak] {
            if (const auto engine = weak.lock()) (*engine)->alarmFired();
        });
    }
    replaceSafetyNetPlan(list);
}

void ReminderEngine::replaceSafetyNetPlan(const std::vector<Reminder>& list) {
    if (isAsleep_) return;
    safetyNet_->replacePending(SafetyNetPlan::requests(list, now_(), focusModeEnabled, safetyNetDelay, safetyNetLimit));
}

void ReminderEngine::refreshSafetyNet() { replaceSafetyNetPlan(schedulable()); }

std::vector<Reminder> ReminderEngine::handOff(std::vector<Reminder> due) {
    for (const Reminder& r : due) handedOff_.insert(r.id);
    reschedule();
    return due;
}

void ReminderEngine::notifyChange() {
    if (onChange) onChange();
}

// Life cycle and system events

std::vector<Reminder> ReminderEngine::start() {
    reminders_ = repository_->allReminders();
    handedOff_.clear();
    notCaughtUp_.clear();
    collapseMissedRepeats();
    return handOff(ReminderSchedule::needingPresentation(reminders_, now_()));
}

std::vector<Uuid> ReminderEngine::reload() {
    std::vector<Reminder> loaded = repository_->allReminders();
    std::unordered_map<Uuid, const Reminder*> before;
    before.reserve(reminders_.size());
    for (const Reminder& r : reminders_) before.try_emplace(r.id, &r);
    for (const Reminder& r : loaded) {
        const auto it = before.find(r.id);
        if (it == before.end()) continue;
        // Moved or answered elsewhere: it is due again, or not at all, by the file's word.
        if (it->second->fireDate() != r.fireDate() || r.isCompleted()) handedOff_.erase(r.id);
        before.erase(it);
    }
    std::vector<Uuid> gone;
    for (const auto& [id, reminder] : before) gone.push_back(id);
    reminders_ = std::move(loaded);
    for (const Uuid& id : gone) {
        handedOff_.erase(id);
        notCaughtUp_.erase(id);
    }
    if (!gone.empty()) {
        const std::vector<std::string> names = identifiers(gone);
        safetyNet_->removePending(names);
        safetyNet_->removeDelivered(names);
    }
    // Reminders already on screen or handed on stay as they are; the rest
    // are due, fire or wait as the file says.
    const std::vector<Reminder> fresh = handOffNewlyDue();
    if (!fresh.empty() && onDue) onDue(fresh);
    notifyChange();
    return gone;
}

void ReminderEngine::alarmFired() {
    const std::vector<Reminder> fresh = handOffNewlyDue();
    if (fresh.empty()) return;
    if (onDue) onDue(fresh);
    notifyChange();
}

std::vector<Reminder> ReminderEngine::handOffNewlyDue() {
    collapseMissedRepeats();
    std::vector<Reminder> fresh;
    for (Reminder& r : ReminderSchedule::needingPresentation(reminders_, now_())) {
        if (!handedOff_.contains(r.id)) fresh.push_back(std::move(r));
    }
    return handOff(std::move(fresh));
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
    std::vector<Reminder> moved;
    for (const Reminder& r : reminders_) {
        if (r.isCompleted()) continue;
        Reminder relocated = ReminderActions::relocate(r, zone);
        if (relocated != r) moved.push_back(std::move(relocated));
    }
    // One write for all: on an error nothing has moved and the caller hears of it.
    if (!moved.empty()) saveAll(moved);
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
    std::string title = Text::trimmed(draft.title);
    if (title.empty()) title = fallbackTitle;
    std::optional<std::string> note;
    if (draft.note) {
        std::string trimmedNote = Text::trimmed(*draft.note);
        if (!trimmedNote.empty()) note = std::move(trimmedNote);
    }
    Reminder reminder(Uuid::random(), std::move(title), std::move(note), draft.dueDate, SystemZone::current(),
                      draft.repeatRule, draft.isHighPriority, now_());
    reminder.anchorDate = draft.anchor();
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
    notCaughtUp_.erase(id);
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
    snoozed.snoozedUntil = wakeDate(option, now_(), ZonedCalendar::current());
    save(snoozed);
    safetyNet_->removeDelivered({SafetyNetPlan::identifier(id)});
    reschedule();
    notifyChange();
}

void ReminderEngine::markPresented(const std::vector<Uuid>& ids) {
    const Date now = now_();
    // One write for the whole batch: a file of thousands of reminders costs a
    // whole rewrite per save. When it fails none of the batch counts as
    // presented, so each of them is presented again later rather than lost.
    const std::vector<Reminder> presented = presentedCopies(ids, now);
    if (!presented.empty()) saveAll(presented);
    for (const Reminder& r : presented) handedOff_.erase(r.id);
    const std::vector<std::string> names = identifiers(ids);
    safetyNet_->removePending(names);
    safetyNet_->removeDelivered(names);
    reschedule();
    notifyChange();
}

std::vector<Reminder> ReminderEngine::presentedCopies(const std::vector<Uuid>& ids, Date now) const {
    // One walk of the list instead of a search per id; an id given twice counts once.
    std::unordered_map<Uuid, const Reminder*> wanted;
    wanted.reserve(ids.size());
    for (const Uuid& id : ids) wanted.try_emplace(id, nullptr);
    for (const Reminder& r : reminders_) {
        const auto it = wanted.find(r.id);
        if (it != wanted.end() && !it->second) it->second = &r;
    }
    std::vector<Reminder> copies;
    for (const Uuid& id : ids) {
        const auto it = wanted.find(id);
        if (it == wanted.end() || !it->second) continue; // unknown, or given twice
        copies.push_back(ReminderActions::markPresented(*it->second, now));
        wanted.erase(it);
    }
    return copies;
}

} // namespace bramlo
