#pragma once

#include "Support/ObservedValue.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace bramlo {

// A store that keeps a change it couldn't write: the change is made in memory
// at once, so everything that reads the store sees it, and it goes to disk with
// the next write that succeeds. This says whether such changes wait, and why.
class UnsavedChanges {
public:
    virtual ~UnsavedChanges() = default;

    // Why the changes held in memory aren't on disk: the last write's error,
    // with the path and the reason. None while everything is on disk.
    virtual const ObservedValue<std::optional<std::string>>& unsavedReason() const = 0;
    // Writes what waits; returns whether everything is on disk now. Never
    // throws: a failure shows in unsavedReason.
    virtual bool saveUnsavedChanges() = 0;
};

// Thrown by a store for a change it can't keep for a reason that won't pass by
// itself (the data file is another's, or would grow past what can be read
// back): nothing changed, and whoever shows the change must not show it.
class ChangeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bramlo
