#pragma once

#include "BramloApp/peek/PeekContent.h"
#include "BuddyCore/BuddyTypes.h"
#include "Reminders/QuickAddResult.h"
#include "Reminders/SnoozeOption.h"
#include "Support/ObservedValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// How the bubble moves when it appears or goes: the peek controller picks it
// together with the new visibility.
enum class BubbleAnimation {
    none,    // at once
    bouncy,  // on the theme's bouncy spring
    easeOut, // 0.15 s, easing out (showing under Reduce Motion)
    easeIn,  // 0.15 s, easing in (hiding)
};

// The observable model of the peek that the bubble views render, and the way
// the user's answers leave the peek. Storing an equal value tells no observer.
// The callbacks are set by the application controller and are not observed.
// Main thread only.
// How quick add is reached on this desktop, which the welcome names: the
// global hot key where Bramlo holds it, else the tray icon, else starting
// Bramlo again (which opens its panel).
enum class QuickAddRoute { hotKey, trayIcon, relaunch };

class PeekViewModel {
public:
    PeekViewModel() = default;
    PeekViewModel(const PeekViewModel&) = delete;
    PeekViewModel& operator=(const PeekViewModel&) = delete;

    const ObservedValue<PeekContent>& content() const { return content_; }
    const ObservedValue<PeekEdge>& edge() const { return edge_; }
    const ObservedValue<bool>& bubbleVisible() const { return bubbleVisible_; }
    const ObservedValue<std::string>& quickAddText() const { return quickAddText_; }
    const ObservedValue<bool>& startAtLogin() const { return startAtLogin_; }

    void setContent(PeekContent content) { content_.set(std::move(content)); }
    void setEdge(PeekEdge edge) { edge_.set(edge); }
    // The animation is in place before the observers hear of the change.
    void setBubbleVisible(bool visible, BubbleAnimation animation = BubbleAnimation::none);
    void setQuickAddText(std::string text) { quickAddText_.set(std::move(text)); }
    void setStartAtLogin(bool on) { startAtLogin_.set(on); }

    // The animation of the latest change of bubbleVisible.
    BubbleAnimation bubbleAnimation() const { return bubbleAnimation_; }
    BuddyStage stage() const { return BuddyStage::peek(*edge_); }

    // Read when the welcome is built.
    QuickAddRoute quickAddRoute = QuickAddRoute::hotKey;

    // The answers. Unset ones make their buttons do nothing.
    std::function<void()> onDone;
    std::function<void(SnoozeOption)> onSnooze;
    std::function<void()> onOpen;
    std::function<void()> onShowMe;
    std::function<void()> onLater;
    std::function<void(bool startAtLogin)> onWelcomeContinue;
    std::function<void(const std::string& text)> onQuickAddSubmit;
    std::function<void()> onBramloTapped;
    std::function<void()> onCancel;
    // Parses quick-add text without adding anything.
    std::function<std::optional<QuickAddResult>(std::string_view text)> preview;

private:
    ObservedValue<PeekContent> content_{PeekContent::message("")};
    ObservedValue<PeekEdge> edge_{PeekEdge::right};
    ObservedValue<bool> bubbleVisible_{false};
    ObservedValue<std::string> quickAddText_{std::string()};
    ObservedValue<bool> startAtLogin_{true};
    BubbleAnimation bubbleAnimation_ = BubbleAnimation::none;
};

} // namespace bramlo
