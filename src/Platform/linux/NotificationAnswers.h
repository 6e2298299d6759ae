#pragma once

#include "Support/Date.h"
#include "Support/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo::DesktopNotification {

// The user's answer to a reminder's notification that no running Bramlo saw:
// bramlo-notify posts a pending notification on its own, waits for the answer
// and records it here; the notification service takes it from here at its
// next start, or at once when it runs.
struct Answer {
    Uuid reminderID;
    std::string actionKey; // "BRAMLO_DONE", "BRAMLO_SNOOZE_15" or "default" (a click)
    Date answeredAt;

    bool operator==(const Answer&) const = default;
};

// The action key an answer records for the key a notification server sent:
// our two buttons as they are, anything else a plain click.
std::string recordedActionKey(std::string_view serverKey);

// A folder of recorded answers, one small file each (0600, in a 0700
// folder), written whole or not at all: "answer-<random id>.json" holding
// {"reminderID": "<UUID>", "action": "<key>", "answeredAt": <seconds since 2001>}.
class AnswerBox {
public:
    explicit AnswerBox(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // $XDG_DATA_HOME/Bramlo/NotificationAnswers: it outlives the session, so an
    // answer given just before logging out still counts at the next start.
    static std::optional<std::filesystem::path> defaultFolder();

    const std::filesystem::path& folder() const { return folder_; }

    // Throws std::system_error when the answer can't be put on disk.
    void record(const Answer& answer) const;

    // Takes every recorded answer out of the folder, oldest first. A file
    // that isn't exactly a recorded answer is never trusted: it is set aside
    // under a ".corrupt-<time>" name and reported in `setAside`. An answer
    // whose file can't be removed stays for the next time rather than being
    // delivered twice.
    struct Taken {
        std::vector<Answer> answers;
        std::vector<std::filesystem::path> setAside;
    };
    Taken takeAll() const;

    // The strict reading of one file's bytes; nothing when it isn't an answer.
    static std::optional<Answer> parse(std::string_view bytes);
    static std::string encode(const Answer& answer);

private:
    std::filesystem::path folder_;
};

} // namespace bramlo::DesktopNotification
