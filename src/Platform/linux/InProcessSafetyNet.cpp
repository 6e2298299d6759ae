/*
 * Keeps pending safety-net requests in a map keyed by identifier and drives one wall-clock alarm
 * set for the earliest date among them. schedule, cancel and cancelAll change the map and then
 * call arm, which moves the alarm or clears it. When the alarm goes off, fire takes out every due
 * request, re-arms for the rest, and only then hands each request to the post callback.
 */
#include "Platform/linux/InProcessSafetyNet.h"

#include "Platform/linux/DispatchAlarm.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace bramlo {

InProcessSafetyNet::InProcessSafetyNet(std::function<void(const SafetyNetRequest&)> post) : post_(std::move(post)) {}

InProcessSafetyNet::~InProcessSafetyNet() = default;

bool InProcessSafetyNet::schedule(const SafetyNetRequest& request) {
    // The alarm is made on first use, so a system without the timer costs only a false return, and
    // the request is not stored.
    if (!alarm_) {
        try {
            alarm_ = std::make_unique<DispatchAlarm>();
        } catch (const std::system_error&) {
            return false;
        }
    }
    pending_.insert_or_assign(request.identifier, request);
    arm();
    return true;
}

void InProcessSafetyNet::cancel(const std::string& identifier) {
    if (pending_.erase(identifier) != 0) arm();
}

void InProcessSafetyNet::cancelAll() {
    pending_.clear();
    arm();
}

void InProcessSafetyNet::arm() {
    if (!alarm_) return;
    if (pending_.empty()) {
        alarm_->setAlarm(std::nullopt, nullptr);
        return;
    }
    const auto earliest = std::min_element(pending_.begin(), pending_.end(),
                                           [](const auto& a, const auto& b) { return a.second.date < b.second.date; });
    alarm_->setAlarm(earliest->second.date, [this] { fire(); });
}

void InProcessSafetyNet::fire() {
    // Every request whose time has come, in date order; taken out first, since
    // posting may change what is pending.
    const Date now = Date::now();
    std::vector<SafetyNetRequest> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.date <= now) {
            due.push_back(it->second);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    // Re-arming before posting means a post that schedules or cancels works against an alarm
    // already set for what remains.
    arm();
    for (const SafetyNetRequest& request : due) post_(request);
}

} // namespace bramlo
