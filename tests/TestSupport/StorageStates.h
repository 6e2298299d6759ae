#pragma once

// The model put in each state of its storage the way the program puts it
// there: a store that holds changes it couldn't write says why, and the
// controller says when the data file couldn't be opened at all.

#include "AppCore/AppModel.h"
#include "AppCore/StorageState.h"
#include "Persistence/UnsavedChanges.h"

#include <memory>
#include <optional>
#include <string>

namespace bramlo::testing {

// A store's account of changes not on disk, set by the test.
class HeldChanges final : public UnsavedChanges {
public:
    ObservedValue<std::optional<std::string>> reason;

    const ObservedValue<std::optional<std::string>>& unsavedReason() const override { return reason; }
    bool saveUnsavedChanges() override { return !reason.value(); }
};

// In the words the data file's store and the controller give them, paths and all.
inline const std::string diskFullReason =
    "No space left on device. The data file \"/home/sam/.local/share/Bramlo/Bramlo.json\" couldn't be written.";
inline const std::string unreadableText =
    "Storage unavailable \u2014 changes won't be saved. Permission denied. The data file "
    "\"/home/sam/.local/share/Bramlo/Bramlo.json\" can't be read.";

// What the footer says in each state.
inline std::optional<std::string> footerText(StorageState state) {
    switch (state) {
    case StorageState::kept: return std::nullopt;
    case StorageState::unsaved: return std::string(AppModel::saveErrorPrefix) + diskFullReason;
    case StorageState::unavailable: return unreadableText;
    }
    return std::nullopt;
}

// Puts `model` in `state`; the returned store's reason can be changed later.
inline std::shared_ptr<HeldChanges> enterStorageState(AppModel& model, StorageState state) {
    auto held = std::make_shared<HeldChanges>();
    model.watchUnsavedChanges(held);
    switch (state) {
    case StorageState::kept: break;
    case StorageState::unsaved: held->reason.set(diskFullReason); break;
    case StorageState::unavailable: model.setStorageUnavailable(unreadableText); break;
    }
    return held;
}

// "kept", "unsaved", "unavailable": for a failing case's message.
inline const char* nameOf(StorageState state) {
    switch (state) {
    case StorageState::kept: return "kept";
    case StorageState::unsaved: return "unsaved";
    case StorageState::unavailable: return "unavailable";
    }
    return "?";
}

} // namespace bramlo::testing
