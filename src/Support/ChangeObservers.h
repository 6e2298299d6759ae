#pragma once

// The callbacks that want to hear when an observed object changed: views that
// redraw from it. Observers may add or remove observers, and even destroy the
// owner, while being notified.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bramlo {

class ChangeObservers {
    struct Registry;

public:
    using Id = std::uint64_t;

    // A registration that ends when the handle goes. It holds the list
    // weakly: an observer that outlives the observed object (a window torn
    // down after the model it shows) ends without touching freed memory,
    // whatever order the owners declare them in.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept = default;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation() { end(); }

        // Removes the observer now; nothing once the observed object is gone.
        void end();

    private:
        friend class ChangeObservers;
        Observation(std::weak_ptr<Registry> registry, Id id) : registry_(std::move(registry)), id_(id) {}

        std::weak_ptr<Registry> registry_;
        Id id_ = 0;
    };

    ChangeObservers() = default;
    ~ChangeObservers();
    ChangeObservers(const ChangeObservers&) = delete;
    ChangeObservers& operator=(const ChangeObservers&) = delete;

    Id add(std::function<void()> observer);
    void remove(Id id);
    // add(), with the removal left to the handle.
    Observation watch(std::function<void()> observer);
    // Calls every observer that was registered when the notification began and
    // still is when its turn comes.
    void notify() const;

private:
    struct Entry {
        Id id;
        std::shared_ptr<const std::function<void()>> observer;
    };
    // Shared with a running notification, so it survives the owner's destruction.
    struct Registry {
        std::vector<Entry> entries;
        Id nextId = 1;
        bool alive = true;
        void remove(Id id);
    };
    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

} // namespace bramlo
