#pragma once

// Test doubles for the engine's collaborators. All of them write into one
// shared call log, so tests can check the order of alarm, safety-net and
// callback calls across objects.

#include "Reminders/AlarmScheduling.h"
#include "Reminders/ReminderRepository.h"
#include "Reminders/SafetyNetScheduling.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bramlo::testing {

using CallLog = std::vector<std::string>;

inline std::string describe(std::optional<Date> date) { return date ? date->isoString() : "none"; }

// An alarm the test fires by hand. A new alarm replaces the old; no date cancels.
class FakeAlarm : public AlarmScheduling {
public:
    explicit FakeAlarm(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    void setAlarm(std::optional<Date> date, std::function<void()> handler) override {
        log_->push_back("alarm " + describe(date));
        date_ = date;
        handler_ = date ? std::move(handler) : nullptr;
        ++setCount;
    }

    std::optional<Date> date() const { return date_; }

    // Fires when armed for `now` or earlier (a past date fires at once). One shot.
    bool fireIfDue(Date now) {
        if (!date_ || *date_ > now) return false;
        fire();
        return true;
    }

    void fire() {
        auto handler = std::move(handler_);
        date_.reset();
        handler_ = nullptr;
        if (handler) handler();
    }

    // The handler as armed, for calling after the engine is gone.
    std::function<void()> takeHandler() { return std::exchange(handler_, nullptr); }

    int setCount = 0;

private:
    std::shared_ptr<CallLog> log_;
    std::optional<Date> date_;
    std::function<void()> handler_;
};

class RecordingSafetyNet : public SafetyNetScheduling {
public:
    explicit RecordingSafetyNet(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    void replacePending(const std::vector<SafetyNetRequest>& requests) override {
        log_->push_back("replacePending " + std::to_string(requests.size()));
        pending = requests;
    }
    void removePending(const std::vector<std::string>& identifiers) override {
        log_->push_back("removePending " + join(identifiers));
    }
    void removeAllPending() override {
        log_->push_back("removeAllPending");
        pending.clear();
    }
    void removeDelivered(const std::vector<std::string>& identifiers) override {
        log_->push_back("removeDelivered " + join(identifiers));
    }

    std::vector<SafetyNetRequest> pending;

private:
    static std::string join(const std::vector<std::string>& ids) {
        std::string out = std::to_string(ids.size());
        for (const auto& id : ids) out += " " + id;
        return out;
    }
    std::shared_ptr<CallLog> log_;
};

// An in-memory repository that can be told to fail. Every upsert, of one
// reminder or of a list, counts as one write.
class ScriptedRepository : public ReminderRepository {
public:
    std::vector<Reminder> allReminders() override {
        if (failLoad) throw std::runtime_error("The data file couldn't be read.");
        return stored;
    }
    void upsert(const Reminder& reminder) override {
        failIfDue();
        store(reminder);
    }
    void upsert(const std::vector<Reminder>& reminders) override {
        failIfDue();
        listSizes.push_back(reminders.size());
        for (const Reminder& reminder : reminders) store(reminder);
    }
    void deleteReminder(const Uuid& id) override {
        if (failDelete) throw std::runtime_error("The disk is full.");
        std::erase_if(stored, [&](const Reminder& r) { return r.id == id; });
    }

    std::vector<Reminder> stored;
    bool failLoad = false;
    bool failDelete = false;
    // Upserts after this many succeed no more (0: every upsert fails).
    std::optional<int> failUpsertsAfter;
    int upsertCalls = 0;
    // The length of each list upserted in one write, in order.
    std::vector<std::size_t> listSizes;

private:
    void failIfDue() {
        ++upsertCalls;
        if (failUpsertsAfter && upsertCalls > *failUpsertsAfter) throw std::runtime_error("The disk is full.");
    }
    void store(const Reminder& reminder) {
        for (Reminder& r : stored) {
            if (r.id == reminder.id) {
                r = reminder;
                return;
            }
        }
        stored.push_back(reminder);
    }
};

} // namespace bramlo::testing
