#pragma once

// The occasion a buddy speaks on, carrying what its line needs to know.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bramlo {

class VoiceContext {
public:
    // The summary after launch or on request: reminders waiting, and how many of them are overdue.
    struct LaunchSummary {
        int waiting = 0;
        int overdue = 0;
        bool operator==(const LaunchSummary&) const = default;
    };
    // A reminder is shown; minutesLate counts whole minutes since it fell due.
    struct ReminderDue {
        std::string title;
        int minutesLate = 0;
        bool operator==(const ReminderDue&) const = default;
    };
    // The user comes back to reminders that fell due meanwhile.
    struct MissedWhileAway {
        int count = 0;
        bool operator==(const MissedWhileAway&) const = default;
    };
    // After snoozing; no minutes means until tomorrow morning.
    struct Snoozed {
        std::optional<int> minutes;
        bool operator==(const Snoozed&) const = default;
    };
    struct Added {
        std::string title;
        bool operator==(const Added&) const = default;
    };
    struct QuickAddPrompt {
        bool operator==(const QuickAddPrompt&) const = default;
    };
    struct Completed {
        bool operator==(const Completed&) const = default;
    };
    // First run and the hello peek.
    struct Welcome {
        bool operator==(const Welcome&) const = default;
    };

    using Occasion =
        std::variant<LaunchSummary, ReminderDue, MissedWhileAway, Snoozed, Added, QuickAddPrompt, Completed, Welcome>;

    static VoiceContext launchSummary(int waiting, int overdue) {
        return VoiceContext(LaunchSummary{waiting, overdue});
    }
    static VoiceContext reminderDue(std::string title, int minutesLate) {
        return VoiceContext(ReminderDue{std::move(title), minutesLate});
    }
    static VoiceContext missedWhileAway(int count) { return VoiceContext(MissedWhileAway{count}); }
    static VoiceContext snoozed(std::optional<int> minutes) { return VoiceContext(Snoozed{minutes}); }
    static VoiceContext added(std::string title) { return VoiceContext(Added{std::move(title)}); }
    static VoiceContext quickAddPrompt() { return VoiceContext(QuickAddPrompt{}); }
    static VoiceContext completed() { return VoiceContext(Completed{}); }
    static VoiceContext welcome() { return VoiceContext(Welcome{}); }

    const Occasion& occasion() const { return occasion_; }

    bool operator==(const VoiceContext&) const = default;

private:
    explicit VoiceContext(Occasion occasion) : occasion_(std::move(occasion)) {}

    Occasion occasion_;
};

} // namespace bramlo
