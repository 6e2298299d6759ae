#pragma once

#include <memory>
#include <optional>

namespace bramlo {

// Seconds since the user's last input of any kind.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // Nothing when it can't be read.
    virtual std::optional<double> seconds() = 0;
};

// The X server's own count (the screen-saver extension), over a connection of
// its own so it works whatever Qt platform runs. Nothing without an X display.
std::unique_ptr<IdleTime> makeXScreenSaverIdleTime();

} // namespace bramlo
