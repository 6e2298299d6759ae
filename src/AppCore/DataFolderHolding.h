#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bramlo {

// What keeps this copy the only writer of its data folder while it runs.
class DataFolderHolding {
public:
    virtual ~DataFolderHolding() = default;

    // Asked before every write: why this copy may not write its data folder
    // now, none while it may. A folder removed or renamed is made again by its
    // path and held again first; once another copy holds the folder this
    // copy took, the answer stays no for as long as it runs.
    virtual std::optional<std::string> confirmHeld() = 0;
    // Whether confirmHeld's no is for good: another copy holds the folder, so
    // a change made now would never be saved by this copy.
    virtual bool isLostForGood() const = 0;
    // Called on the main thread once changes in or around the data folder
    // have settled (a file deleted, emptied or replaced, the folder moved).
    std::function<void()> onChanged;
};

} // namespace bramlo
