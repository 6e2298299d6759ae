/*
 * Keeps observer callbacks in a shared registry. The owner marks the registry dead when it is
 * destroyed, and handles hold it weakly. A notification holds the registry strongly and walks a
 * copy, so observers may change the list or destroy the owner while it runs.
 */
#include "Support/ChangeObservers.h"

#include <algorithm>
#include <utility>

namespace bramlo {

ChangeObservers::Observation& ChangeObservers::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        // Ends this handle's own registration before taking over the other's, so the old observer
        // is not left registered with nothing to remove it.
        end();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
    }
    return *this;
}

void ChangeObservers::Observation::end() {
    if (const std::shared_ptr<Registry> registry = registry_.lock()) registry->remove(id_);
    registry_.reset();
}

void ChangeObservers::Registry::remove(Id id) {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

ChangeObservers::~ChangeObservers() { registry_->alive = false; }

ChangeObservers::Id ChangeObservers::add(std::function<void()> observer) {
    const Id id = registry_->nextId++;
    registry_->entries.push_back({id, std::make_shared<const std::function<void()>>(std::move(observer))});
    return id;
}

void ChangeObservers::remove(Id id) { registry_->remove(id); }

ChangeObservers::Observation ChangeObservers::watch(std::function<void()> observer) {
    const Id id = add(std::move(observer));
    return Observation(registry_, id);
}

void ChangeObservers::notify() const {
    const std::shared_ptr<Registry> registry = registry_;
    if (registry->entries.empty()) return;
    // Walking a copy keeps the loop valid while observers add or remove entries. Entries added
    // during the loop are not called, and removed ones are skipped by the check below.
    const std::vector<Entry> snapshot = registry->entries;
    for (const Entry& entry : snapshot) {
        if (!registry->alive) return;
        const auto& entries = registry->entries;
        const bool stillThere = std::any_of(entries.begin(), entries.end(),
                                            [&](const Entry& e) { return e.id == entry.id; });
        if (stillThere && *entry.observer) (*entry.observer)();
    }
}

} // namespace bramlo
