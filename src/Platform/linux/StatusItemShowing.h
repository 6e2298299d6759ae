#pragma once

// The program's tray item: its glyph with the overdue count, its texts, its
// clicks and where it sits on screen.

#include "BuddyCore/BuddyGeometry.h"

#include <functional>
#include <optional>
#include <string>

namespace bramlo {

class StatusItemShowing {
public:
    virtual ~StatusItemShowing() = default;

    // The number of overdue reminders, drawn when there is one, and what waits
    // (overdue reminders and open to-dos), spoken when nothing is overdue.
    virtual void update(int overdue, int waiting) = 0;
    // The item's rectangle in Qt's global screen coordinates (origin at the top
    // left, y downward); none when the tray does not say (Qt's StatusNotifierItem
    // never does) or when it lies on no screen.
    virtual std::optional<Rect> buttonScreenFrame() const = 0;
    // Called for a left or a right click.
    virtual void setOnClick(std::function<void()> onClick) = 0;

    // "12 overdue", "4 waiting" or "all clear".
    static std::string spokenValue(int overdue, int waiting) {
        if (overdue >= 1) return std::to_string(overdue) + " overdue";
        if (waiting >= 1) return std::to_string(waiting) + " waiting";
        return "all clear";
    }
    static std::string toolTip(int overdue, int waiting) { return "Bramlo — " + spokenValue(overdue, waiting); }
};

} // namespace bramlo
