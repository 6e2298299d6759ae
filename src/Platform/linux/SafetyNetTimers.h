#pragma once

#include "Platform/linux/NotificationContent.h"
#include "Support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace bramlo {

// Pending notifications as transient timers of the user's systemd manager: each
// timer starts a service that runs our notify program on a request file, so the
// notification comes even when the program isn't running. Only our program's
// path and the request file's path ever reach the unit; the text stays in the
// file (0600, in a 0700 folder).
class SafetyNetTimers {
public:
    SafetyNetTimers(std::string notifyProgram, std::string requestFolder);

    // Whether a user manager answered the last call.
    bool isAvailable();
    // Replaces any timer of the identifier. False when no manager took it.
    bool schedule(const std::string& identifier, Date date, const notification::Content& content);
    void cancel(const std::string& identifier);
    // Every timer of ours, from this run or an earlier one.
    std::vector<std::string> listedTimers();
    void cancelAll();

    static std::string unitStem(const std::string& identifier);
    // "2024-05-01 13:45:30 UTC": the whole second at or after the date.
    static std::string calendarSpec(Date date);
    std::string requestPath(const std::string& identifier) const;

private:
    void stopUnit(const std::string& unit);

    std::string program_;
    std::string folder_;
    std::optional<bool> available_;
};

// Writes and reads the request file of one pending notification.
bool writeRequestFile(const std::string& path, const notification::Content& content);
std::optional<notification::Content> readRequestFile(const std::string& path);

} // namespace bramlo
