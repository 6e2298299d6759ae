#pragma once

#include "Platform/SystemMonitoring.h"

#include <vector>

namespace bramlo::testing {

// A system monitor whose facts the test sets and whose events the test fires
// by calling the callbacks directly.
class FakeSystemMonitor : public SystemMonitoring {
public:
    bool isScreenLocked() const override { return screenLocked; }
    double idleSeconds() const override { return idle; }
    bool systemFocusActive() const override { return focusKnown && focusActive; }
    bool focusStatusKnown() const override { return focusKnown; }
    bool reduceMotion() const override { return reduceMotionOn; }
    void requestFocusAccess() override { ++focusAccessRequests; }
    void setWaitingForUser(bool waiting) override { waitingCalls.push_back(waiting); }
    void stop() override { stopped = true; }

    bool waitingForUser() const { return !waitingCalls.empty() && waitingCalls.back() && !stopped; }

    bool screenLocked = false;
    double idle = 0.0;
    bool focusKnown = false;
    bool focusActive = false;
    bool reduceMotionOn = false;
    int focusAccessRequests = 0;
    std::vector<bool> waitingCalls;
    bool stopped = false;
};

} // namespace bramlo::testing
