#pragma once

#include "Support/RawValue.h"

#include <array>

namespace bramlo {

// How far what the program shows is what its data file keeps. The texts that
// would otherwise say all is well (the panel's summary and empty lists, the
// tray's tooltip) read this rather than the reason, so any cause a store
// reports shows on every one of them.
enum class StorageState {
    // Everything shown is on disk.
    kept,
    // Changes are held in memory because they couldn't be written.
    unsaved,
    // The reminders couldn't be read, or nothing can be kept at all: what the
    // lists show isn't what the user has.
    unavailable,
};

template <>
inline constexpr std::array<StorageState, 3> allCases<StorageState>{StorageState::kept, StorageState::unsaved,
                                                                    StorageState::unavailable};

} // namespace bramlo
