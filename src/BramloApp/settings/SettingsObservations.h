#pragma once

#include "Support/ChangeObservers.h"
#include "Support/ObservedValue.h"

#include <functional>
#include <utility>
#include <vector>

namespace bramlo {

// The observations a settings view holds on models that outlive it: each is
// removed when the view goes, so a closed window's view never hears again.
class SettingsObservations {
public:
    SettingsObservations() = default;
    SettingsObservations(const SettingsObservations&) = delete;
    SettingsObservations& operator=(const SettingsObservations&) = delete;
    ~SettingsObservations() {
        for (auto& remove : removals_) remove();
    }

    template <typename Value>
    void observe(const ObservedValue<Value>& value, std::function<void()> observer) {
        const auto id = value.observe(std::move(observer));
        removals_.push_back([&value, id] { value.unobserve(id); });
    }

    void observe(ChangeObservers& observers, std::function<void()> observer) {
        const auto id = observers.add(std::move(observer));
        removals_.push_back([&observers, id] { observers.remove(id); });
    }

private:
    std::vector<std::function<void()>> removals_;
};

} // namespace bramlo
