#pragma once

#include "Reminders/SafetyNetPlan.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bramlo {

class DispatchAlarm;

// The safety net's pending notifications kept by this process, for when no
// user manager runs them: one wall-clock alarm for the earliest, so a request
// comes on time after a suspend or a step of the clock (a QTimer counts
// monotonic time and would come late). They last only while the process runs.
class InProcessSafetyNet {
public:
    // `post` shows a request whose time has come; it may schedule or cancel others.
    explicit InProcessSafetyNet(std::function<void(const SafetyNetRequest&)> post);
    ~InProcessSafetyNet();
    InProcessSafetyNet(const InProcessSafetyNet&) = delete;
    InProcessSafetyNet& operator=(const InProcessSafetyNet&) = delete;

    // Replaces a request with the same identifier. False when the system gives no timer.
    bool schedule(const SafetyNetRequest& request);
    void cancel(const std::string& identifier);
    void cancelAll();

    std::size_t size() const { return pending_.size(); }
    bool contains(const std::string& identifier) const { return pending_.count(identifier) != 0; }

private:
    void arm();
    void fire();

    std::function<void(const SafetyNetRequest&)> post_;
    std::map<std::string, SafetyNetRequest> pending_;
    std::unique_ptr<DispatchAlarm> alarm_; // made with the first request
};

} // namespace bramlo
