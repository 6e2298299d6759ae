#pragma once

#include "BramloApp/peek/PeekLayout.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "BuddyCore/BuddyAnimator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {

// The floating window the peek controller drives: frameless, on top, on every
// desktop, never taking focus unless asked, and letting clicks through outside
// its input region. The production window is PeekPanel; tests use a recorder.
class PeekWindow {
public:
    // A key the window got while it had the keyboard but no field did, as
    // while the quick-add bubble is still on its way in; Escape also when a
    // button had it.
    struct Keystroke {
        enum class Kind { text, erase, submit, cancel };
        Kind kind;
        std::string text; // what a text key types, UTF-8
    };

    struct Handlers {
        // The bubble's frames changed (none while no bubble shows), in the
        // coordinates of the layout's bubble area.
        std::function<void(std::vector<Rect>)> bubbleRegionsChanged;
        // The pointer came into the window's input region, or left it.
        std::function<void()> pointerEntered;
        std::function<void()> pointerLeft;
        std::function<void(const Keystroke&)> keystroke;
        // The window took the keyboard or lost it (given back, or taken by another window).
        std::function<void(bool hasKeyboard)> keyboardChanged;
    };

    virtual ~PeekWindow() = default;

    virtual void setHandlers(Handlers handlers) = 0;

    virtual bool hasContent() const = 0;
    // Builds the buddy and bubble views for the layout; the bubble shows the
    // model; a click on the buddy's body calls `onCharacterTap`.
    virtual void setContent(const PeekLayout& layout, std::shared_ptr<BuddyAnimator> animator, PeekViewModel& model,
                            std::function<void()> onCharacterTap) = 0;
    // Where the screens are and where the pointer is, in Qt's coordinates.
    virtual PeekGeometry::ScreenSnapshot screens() const = 0;
    // The window's frame on screen, in Qt's coordinates.
    virtual void setFrame(const Rect& frame) = 0;

    // Shows the window on top of the others; `makeKey` also gives it the keyboard.
    virtual void orderFront(bool makeKey) = 0;
    // Whether the window has the keyboard now.
    virtual bool hasKeyboard() const = 0;
    // Gives the keyboard back to the window that had it before the window
    // took it, and stays on screen; nothing when it hasn't the keyboard.
    virtual void giveKeyboardBack() = 0;
    // Fades from `fromOpacity` to opaque over `seconds`; 0 seconds is opaque at once.
    virtual void fadeIn(double fromOpacity, double seconds) = 0;
    // Where clicks land on the window, in panel coordinates; none means the
    // whole window, an empty list nowhere.
    virtual void setInputRegion(const std::optional<std::vector<Rect>>& rects) = 0;
    // Tells assistive technology, with high priority.
    virtual void announce(const std::string& text) = 0;
    // Gives the keyboard back as giveKeyboardBack() does, hides and drops the views.
    virtual void orderOut() = 0;
};

// A one-shot timer on the main loop.
class PeekTimer {
public:
    virtual ~PeekTimer() = default;
    // Replaces any pending shot.
    virtual void start(double seconds, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};

} // namespace bramlo
