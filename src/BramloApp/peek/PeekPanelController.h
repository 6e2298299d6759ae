#pragma once

#include "AppCore/AppSettings.h"
#include "AppCore/PeekPresenting.h"
#include "BramloApp/peek/PeekLayout.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "BramloApp/peek/PeekWindow.h"
#include "BuddyCore/BuddyAnimator.h"
#include "BuddyCore/VoiceContext.h"
#include "Support/Date.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bramlo {

// The owner of the peek: the floating window in which the buddy slides in
// from a screen edge, the buddy's animator and the model the bubble shows. It
// presents one content at a time, follows the animator to show and hide the
// bubble, times a peek out, keeps the window click-through outside the buddy
// and the bubble, and tears everything down when the buddy has left.
// Main thread only.
class PeekPanelController final : public PeekPresenting {
public:
    // What the controller takes from its surroundings; tests pin each one.
    struct Environment {
        std::function<std::unique_ptr<FrameClock>()> makeFrameClock;
        std::function<Date()> now;
        // The local hour (0 to 23) of an instant.
        std::function<int(Date)> hour;
        // A random whole number from 0 to bound - 1.
        std::function<std::uint64_t(std::uint64_t bound)> random;
    };

    // Seconds before a peek leaves by itself; none stays until answered. The
    // count stops while the peek has the keyboard (handed over, or quick add's
    // own), since someone is reading or answering it then, and starts afresh
    // once it has lost it.
    struct Timeouts {
        static constexpr double reminder = 60;
        static constexpr double quickAdd = 120;
        static constexpr double summary = 20;
        static constexpr double missed = 45;
        static constexpr double hello = 6;
    };
    static constexpr double reduceMotionFade = 0.2;

    PeekPanelController(SharedBuddyCharacter character, AppSettings& settings, bool reduceMotion, PeekWindow& window,
                        PeekTimer& timer, Environment environment);
    ~PeekPanelController() override;
    PeekPanelController(const PeekPanelController&) = delete;
    PeekPanelController& operator=(const PeekPanelController&) = delete;

    PeekViewModel& model() { return model_; }
    const std::shared_ptr<BuddyAnimator>& animator() const { return animator_; }
    const SharedBuddyCharacter& character() const { return character_; }
    const SharedBuddyCharacter& pendingCharacter() const { return pendingCharacter_; }
    const std::optional<Reminder>& currentReminder() const { return currentReminder_; }
    bool isShowingQuickAdd() const { return isShowingQuickAdd_; }
    // Whether the pointer is over the buddy or the bubble (always, in quick add).
    bool takesMouseEvents() const { return takesMouseEvents_; }
    // A peek with buttons is on screen but the keyboard is elsewhere: a peek
    // never takes it by itself, but it can be handed over.
    bool offersKeyboard() const;
    // The peek's window has the keyboard now (quick add, or handed over).
    bool hasKeyboard() const { return window_.hasKeyboard(); }
    // Gives the peek the keyboard: Tab then moves among its buttons and Return
    // presses the first; Escape gives it back and the peek stays.
    void takeKeyboard();
    // Gives the keyboard back to the window that had it before the peek took
    // it; the peek stays. Nothing while it hasn't the keyboard.
    void giveKeyboardBack() { window_.giveKeyboardBack(); }
    // The reminder whose bubble is on screen or on its way, not yet answered
    // nor let go (a reaction or the buddy leaving ends that).
    std::optional<Reminder> unansweredReminder() const;
    // The first-run welcome is on screen or on its way, not yet answered.
    bool showsUnansweredWelcome() const;

    // Called at the end of every peek.
    std::function<void()> onFinished;
    // Called as a content is about to show, before the window comes to the front.
    std::function<void()> onWillPresent;
    // Called when another content (quick add, say) is about to take the place
    // of an unanswered reminder: the reminder leaves the screen unanswered and
    // must be shown again.
    std::function<void(const Reminder&)> onReminderPushedOut;

    bool isBusy() const override;
    void showReminder(const Reminder& reminder, int moreWaiting) override;
    void showQuickAdd();
    void showSummary(const VoiceContext& occasion);
    void showMissed(int count);
    void showHello();

    // Says `text` and shows the happy or sad reaction; the buddy then leaves by itself.
    void react(const std::string& text, bool happy);
    void dismiss();
    // Leaves the screen at once, without sliding out, for a window that takes
    // its place (the menu panel), and ends the peek as dismiss() would. An
    // unanswered reminder is reported as pushed out, to be shown again.
    // Nothing while no peek is on screen.
    void stepAside();
    // Takes effect now while no peek is on screen, else when it ends.
    void setCharacter(SharedBuddyCharacter character);

    // Whole minutes since the reminder fell due (its snooze end when snoozed); 0 before.
    static int minutesLate(const Reminder& reminder, Date now);
    static bool isLateNight(int hour) { return hour < 5 || hour >= 23; }

private:
    void present(PeekContent content, std::optional<double> timeout, bool makeKey);
    void layOut(PeekEdge edge);
    void startTracking();
    void updateInputRegion();
    void pointerEntered();
    void pointerLeft();
    void keyPressed(const PeekWindow::Keystroke& key);
    void keyboardChanged(bool hasKeyboard);
    void startTimeout();
    void typedAhead(const PeekWindow::Keystroke& key);
    void handle(const BuddyTransition& transition);
    void finish();
    void makeAnimator(const PoseContext& context);
    std::string line(const VoiceContext& occasion, std::uint64_t seed) const;
    std::uint64_t lineSeed();

    PeekViewModel model_;
    std::shared_ptr<BuddyAnimator> animator_;
    PeekWindow& window_;
    PeekTimer& timer_;
    AppSettings& settings_;
    Environment environment_;
    SharedBuddyCharacter character_;
    SharedBuddyCharacter pendingCharacter_;
    std::optional<PeekLayout> layout_;
    std::vector<Rect> bubbleRegions_;
    bool tracking_ = false;
    bool takesMouseEvents_ = false;
    bool isShowingQuickAdd_ = false;
    std::optional<Reminder> currentReminder_;
    // The time-out of the content on screen until it is answered or leaves.
    std::optional<double> timeout_;
};

} // namespace bramlo
