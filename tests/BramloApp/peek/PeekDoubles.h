/*
 * A window that records what it is asked to do and a timer that fires only when told implement
 * PeekWindow and PeekTimer, so a controller test can inspect each request and drive each event by
 * hand. The window keeps the handlers the controller registers and lets a test trigger them:
 * bubble regions, pointer entry and exit, and loss of the keyboard. Every keyboard change goes
 * through setKey, which reports only real changes to keyboardChanged. The timer holds a single
 * pending shot: start replaces it, cancel drops it, and fire clears it before running it.
 */
#pragma once

// Stand-ins for the peek controller's window and timer that record what the
// controller asks of them.

#include "BramloApp/peek/PeekWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace bramlo::testing {

class RecordingPeekWindow final : public PeekWindow {
public:
    Handlers handlers;
    std::optional<PeekLayout> layout;
    std::shared_ptr<BuddyAnimator> animator;
    std::function<void()> onCharacterTap;
    int contentBuilds = 0;
    // What screens() returns: a 1920 x 1080 screen with 1050 of free height, and the pointer at
    // 100, 100.
    PeekGeometry::ScreenSnapshot snapshot{{{0, 0, 1920, 1080}}, {{0, 0, 1920, 1050}}, Point{100, 100}, 0};
    std::optional<Rect> frame;
    bool visible = false;
    bool key = false;
    std::vector<bool> orderFronts; // the makeKey of each call
    std::vector<std::pair<double, double>> fades;
    // Starts as an empty list rather than nullopt; the tests read nullopt as the whole window
    // taking input.
    std::optional<std::vector<Rect>> inputRegion = std::vector<Rect>{};
    std::vector<std::string> announcements;
    int orderOuts = 0;
    int keyboardGivenBack = 0;

    void setHandlers(Handlers h) override { handlers = std::move(h); }
    bool hasContent() const override { return layout.has_value(); }
    void setContent(const PeekLayout& l, std::shared_ptr<BuddyAnimator> a, PeekViewModel&,
                    std::function<void()> tap) override {
        layout = l;
        animator = std::move(a);
        onCharacterTap = std::move(tap);
        ++contentBuilds;
    }
    PeekGeometry::ScreenSnapshot screens() const override { return snapshot; }
    void setFrame(const Rect& f) override { frame = f; }
    void orderFront(bool makeKey) override {
        visible = true;
        orderFronts.push_back(makeKey);
        if (makeKey) setKey(true);
    }
    bool hasKeyboard() const override { return key; }
    void giveKeyboardBack() override {
        // Counts only a keyboard that was actually held, so giving back a keyboard the window
        // never had leaves the count alone.
        if (key) ++keyboardGivenBack;
        setKey(false);
    }
    void fadeIn(double from, double seconds) override { fades.emplace_back(from, seconds); }
    void setInputRegion(const std::optional<std::vector<Rect>>& rects) override { inputRegion = rects; }
    void announce(const std::string& text) override { announcements.push_back(text); }
    void orderOut() override {
        visible = false;
        setKey(false);
        // Dropping the layout makes hasContent false, which is how a test sees that a peek ended.
        layout.reset();
        animator.reset();
        ++orderOuts;
    }

    // What the bubble view would report.
    void reportBubble(std::vector<Rect> regions) {
        if (handlers.bubbleRegionsChanged) handlers.bubbleRegionsChanged(std::move(regions));
    }
    void pointerEnters() {
        if (handlers.pointerEntered) handlers.pointerEntered();
    }
    void pointerLeaves() {
        if (handlers.pointerLeft) handlers.pointerLeft();
    }
    // The keyboard goes to another window (a click elsewhere, the window manager).
    void losesKeyboard() { setKey(false); }

private:
    void setKey(bool has) {
        // Without this early return, a repeated request such as orderFront(true) on a key window
        // would report keyboardChanged twice.
        if (has == key) return;
        key = has;
        if (handlers.keyboardChanged) handlers.keyboardChanged(has);
    }
};

class FakePeekTimer final : public PeekTimer {
public:
    std::optional<double> seconds;
    std::function<void()> pending;
    int starts = 0;

    void start(double s, std::function<void()> fire) override {
        seconds = s;
        pending = std::move(fire);
        ++starts;
    }
    void cancel() override {
        seconds.reset();
        pending = nullptr;
    }
    // Fires the pending shot, as the main loop would when it falls due.
    void fire() {
        // The shot is moved out and the state is cleared before it runs, so a callback that calls
        // start again keeps its new shot.
        auto shot = std::move(pending);
        pending = nullptr;
        seconds.reset();
        if (shot) shot();
    }
};

} // namespace bramlo::testing
