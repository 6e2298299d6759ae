#pragma once

// Test doubles for the delivery coordinator's outlets. Both write into a
// shared call log, so a test sees the order of presentation, peeks and
// notifications across objects.

#include "AppCore/PeekPresenting.h"
#include "AppCore/SystemNotifying.h"
#include "TestSupport/EngineDoubles.h"

#include <memory>
#include <string>
#include <utility>

namespace bramlo::testing {

// A peek outlet that becomes busy when it shows a reminder, as the real peek
// does while the buddy is on screen; the test ends the peek by hand.
class ScriptedPresenter : public PeekPresenting {
public:
    explicit ScriptedPresenter(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    bool isBusy() const override { return busy; }
    void showReminder(const Reminder& reminder, int moreWaiting) override {
        log_->push_back("peek " + reminder.title + " +" + std::to_string(moreWaiting));
        busy = true;
    }

    bool busy = false;

private:
    std::shared_ptr<CallLog> log_;
};

class RecordingNotifier : public SystemNotifying {
public:
    explicit RecordingNotifier(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    void notify(const Reminder& reminder, bool passive) override {
        log_->push_back("notify " + reminder.title + (passive ? " passive" : " loud"));
    }

private:
    std::shared_ptr<CallLog> log_;
};

} // namespace bramlo::testing
