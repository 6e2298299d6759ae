#pragma once

#include "Support/ChangeObservers.h"
#include "Support/ObservedValue.h"

#include <functional>
#include <utility>
#include <vector>

namespace bramlo {

// The observations a settings view holds on models that outlive it: each ends
// when the view goes, so a closed window's view never hears again. They hold
// the models weakly, so a view that goes after a model (an owner that tears
// them down in the wrong order) ends its observation without reaching into it.
class SettingsObservations {
public:
    SettingsObservations() = default;
    SettingsObservations(const SettingsObservations&) = delete;
    SettingsObservations& operator=(const SettingsObservations&) = delete;

    template <typename Value>
    void observe(const ObservedValue<Value>& value, std::function<void()> observer) {
        observations_.push_back(value.watch(std::move(observer)));
    }

    void observe(ChangeObservers& observers, std::function<void()> observer) {
        observations_.push_back(observers.watch(std::move(observer)));
    }

private:
    std::vector<ChangeObservers::Observation> observations_;
};

} // namespace bramlo
