#pragma once

#include "Support/ChangeObservers.h"

#include <functional>
#include <utility>

namespace bramlo {

// One observed property of a model: views read the value and register to hear
// when it changes. Observing doesn't change the model, so it works through a
// const reference. Storing a value equal to the current one tells nobody, so
// re-reading unchanged data after every command doesn't redraw anything.
template <typename Value>
class ObservedValue {
public:
    explicit ObservedValue(Value value = Value{}) : value_(std::move(value)) {}
    ObservedValue(const ObservedValue&) = delete;
    ObservedValue& operator=(const ObservedValue&) = delete;

    const Value& value() const { return value_; }
    const Value& operator*() const { return value_; }
    const Value* operator->() const { return &value_; }

    // Stores the value; returns whether it differed, in which case the
    // observers have been told (after the new value is in place).
    bool set(Value value) {
        if (value == value_) return false;
        value_ = std::move(value);
        observers_.notify();
        return true;
    }

    ChangeObservers::Id observe(std::function<void()> observer) const { return observers_.add(std::move(observer)); }
    void unobserve(ChangeObservers::Id id) const { observers_.remove(id); }
    // observe(), ended by the handle: safe whichever of the two goes first.
    ChangeObservers::Observation watch(std::function<void()> observer) const {
        return observers_.watch(std::move(observer));
    }

private:
    Value value_;
    mutable ChangeObservers observers_;
};

} // namespace bramlo
