#pragma once

// The program's tray item: its glyph with the overdue count, its texts, its
// clicks and where it sits on screen.

#include "AppCore/StorageState.h"
#include "BuddyCore/BuddyGeometry.h"

#include <functional>
#include <optional>
#include <string>

namespace bramlo {

class StatusItemShowing {
public:
    virtual ~StatusItemShowing() = default;

    // The number of overdue reminders, drawn when there is one, and what waits
    // (overdue reminders and open to-dos), spoken when nothing is overdue;
    // with whether the reminders could be read and changes saved.
    virtual void update(int overdue, int waiting, StorageState storage = StorageState::kept) = 0;
    // The item's rectangle in Qt's global screen coordinates (origin at the top
    // left, y downward); none when the tray does not say (Qt's StatusNotifierItem
    // never does) or when it lies on no screen.
    virtual std::optional<Rect> buttonScreenFrame() const = 0;
    // Called for a left or a right click.
    virtual void setOnClick(std::function<void()> onClick) = 0;

    // "12 overdue", "4 waiting" or "all clear". Never "all clear" over
    // reminders that couldn't be read, and never without saying that changes
    // couldn't be saved: "4 waiting · couldn't save changes".
    static std::string spokenValue(int overdue, int waiting, StorageState storage = StorageState::kept) {
        if (storage == StorageState::unavailable) return "couldn't read your reminders";
        std::string counts;
        if (overdue >= 1) {
            counts = std::to_string(overdue) + " overdue";
        } else if (waiting >= 1) {
            counts = std::to_string(waiting) + " waiting";
        }
        if (storage == StorageState::unsaved) return counts.empty() ? unsavedText : counts + " \u00B7 " + unsavedText;
        return counts.empty() ? "all clear" : counts;
    }
    static std::string toolTip(int overdue, int waiting, StorageState storage = StorageState::kept) {
        return "Bramlo — " + spokenValue(overdue, waiting, storage);
    }

private:
    static constexpr const char* unsavedText = "couldn't save changes";
};

} // namespace bramlo
