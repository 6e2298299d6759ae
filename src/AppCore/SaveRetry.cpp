#include "AppCore/SaveRetry.h"

#include "AppCore/Log.h"

#include <algorithm>

namespace bramlo {

SaveRetry::SaveRetry(std::shared_ptr<UnsavedChanges> store, std::shared_ptr<AlarmScheduling> timer, Clock now)
    : store_(std::move(store)), timer_(std::move(timer)), now_(std::move(now)),
      self_(std::make_shared<SaveRetry*>(this)) {
    observation_ = store_->unsavedReason().observe([this] { reasonChanged(); });
    // The store may have failed already while opening (repairs it couldn't write).
    reasonChanged();
}

SaveRetry::~SaveRetry() {
    store_->unsavedReason().unobserve(observation_);
    timer_->setAlarm(std::nullopt, [] {});
}

void SaveRetry::reasonChanged() {
    const std::optional<std::string>& reason = store_->unsavedReason().value();
    if (!reason) {
        if (loggedReason_) {
            Log::app().info("The data file is saved again; the changes kept in memory are on disk");
        }
        loggedReason_.reset();
        delay_ = firstDelay;
        retrying_ = false;
        timer_->setAlarm(std::nullopt, [] {});
        return;
    }
    if (reason != loggedReason_) {
        Log::app().error("Couldn't save the data file (%{public}s); changes are kept in memory and saved again "
                         "when writing succeeds",
                         *reason);
        loggedReason_ = reason;
    }
    // A failure right after another (a later change's write) leaves the
    // running wait as it is: the growing delay is what keeps a full disk
    // from being tried every second for hours.
    if (!retrying_) arm();
}

void SaveRetry::retry() {
    if (store_->saveUnsavedChanges()) return; // the observer has reset everything
    delay_ = std::min(delay_ * 2, longestDelay);
    arm();
}

void SaveRetry::arm() {
    retrying_ = true;
    std::weak_ptr<SaveRetry*> weak = self_;
    timer_->setAlarm(now_() + delay_, [weak] {
        if (const auto self = weak.lock()) (*self)->retry();
    });
}

bool SaveRetry::saveBeforeQuit() {
    if (!store_->unsavedReason().value()) return true;
    const bool saved = store_->saveUnsavedChanges();
    if (!saved) Log::app().error("Quitting with changes that couldn't be saved: %{public}s",
                                 store_->unsavedReason().value().value_or(""));
    return saved;
}

} // namespace bramlo
