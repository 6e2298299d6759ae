#pragma once

// Whether the desktop prefers dark colours, and word when that changes. The
// desktop portal's colour scheme feeds it where there is one (its reader calls
// changed()); the Qt palette is the fallback.

#include "Support/ChangeObservers.h"

#include <functional>
#include <memory>

namespace bramlo {

class DarkPreference {
public:
    explicit DarkPreference(std::function<bool()> read) : read_(std::move(read)) {}
    virtual ~DarkPreference() = default;
    DarkPreference(const DarkPreference&) = delete;
    DarkPreference& operator=(const DarkPreference&) = delete;

    bool prefersDark() const { return read_ && read_(); }
    // The source calls this after each change; the observers hear it.
    void changed() const { observers_.notify(); }
    ChangeObservers& observers() { return observers_; }

private:
    std::function<bool()> read_;
    ChangeObservers observers_;
};

// Dark when the application palette's window colour is darker than mid-grey;
// follows changes of the palette.
std::unique_ptr<DarkPreference> makePaletteDarkPreference();

} // namespace bramlo
