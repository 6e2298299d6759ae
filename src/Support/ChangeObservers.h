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
public:
    using Id = std::uint64_t;

    ChangeObservers() = default;
    ~ChangeObservers();
    ChangeObservers(const ChangeObservers&) = delete;
    ChangeObservers& operator=(const ChangeObservers&) = delete;

    Id add(std::function<void()> observer);
    void remove(Id id);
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
    };
    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

} // namespace bramlo
