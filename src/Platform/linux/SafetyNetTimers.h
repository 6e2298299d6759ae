#pragma once

#include "Platform/linux/NotificationContent.h"
#include "Support/Date.h"

#include <QDBusMessage>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace bramlo {

// Pending notifications as transient timers of the user's systemd manager: each
// timer starts a service that runs our notify program on a request file, so the
// notification comes even when the program isn't running. Only our program's
// path and the request file's path ever reach the unit; the text stays in the
// file (0600, in a 0700 folder). A request's units are named from its
// identifier plus a fresh tag ("bramlo-notify-<identifier>-<tag>.timer"), so
// they can be listed and replaced, and a new timer never collides with the
// service of an earlier one that still waits for the user's answer.
//
// Only the first question (is there a user manager, and what did an earlier
// run leave) waits for the manager's answer; every later call is sent without
// waiting, so a storm of reminders never holds up the main thread. The
// manager handles one sender's calls in order, so a timer stopped before
// another is started is gone by then.
class SafetyNetTimers {
public:
    // `answerFolder` is where the notify program records the user's answer
    // (empty: it doesn't wait for one).
    // `requestFolder` must be a folder only this user can reach (see
    // PrivateFolder); while it isn't, nothing is scheduled and it is logged once.
    SafetyNetTimers(std::string notifyProgram, std::string requestFolder, std::string answerFolder = {});
    ~SafetyNetTimers();

    // The manager refused a timer that `schedule` had sent: the identifier's
    // request is not pending with the manager.
    std::function<void(const std::string& identifier)> onRefused;

    // Whether a user manager answered the last call.
    bool isAvailable();
    // Replaces any timer of the identifier. False when no manager is known to run.
    bool schedule(const std::string& identifier, Date date, const DesktopNotification::Content& content);
    void cancel(const std::string& identifier);
    // Stops the notify programs of the identifiers that still wait for an
    // answer; each closes its notification as it ends.
    void withdrawDelivered(const std::vector<std::string>& identifiers);
    // Every timer of ours, from this run or an earlier one (asks and waits).
    std::vector<std::string> listedTimers();
    void cancelAll();

    // "bramlo-notify-" and the identifier with anything but letters, digits, "." and "-" escaped.
    static std::string unitStem(const std::string& identifier);
    // "2024-05-01 13:45:30 UTC": the whole second at or after the date.
    static std::string calendarSpec(Date date);

private:
    void stopUnit(const std::string& unit);
    void removeRequestFiles(const std::string& prefix);
    void refused(const std::string& identifier, const std::string& stem, const QDBusMessage& reply);
    void send(const QString& member, const QVariantList& arguments,
              std::function<void(const QDBusMessage&)> onReply = {});

    std::string program_;
    std::string folder_;
    std::string answerFolder_;
    std::optional<bool> available_;
    bool sweptEarlierRuns_ = false;
    // The unit stems of this run's timers by identifier, until they are cancelled.
    std::map<std::string, std::vector<std::string>> stems_;
    std::unique_ptr<QObject> replies_; // parent of the watchers of calls in flight
};

// What the notify program finds in the request file of one pending notification.
struct PendingRequest {
    DesktopNotification::Content content;
    std::string answerFolder; // empty: nobody waits for the answer
};

// Writes the request file (0600, whole or not at all). Reading is strict: a
// file of another shape, whose reminder id isn't a UUID, or that another user
// owns, gives nothing.
bool writeRequestFile(const std::string& path, const PendingRequest& request);
std::optional<PendingRequest> readRequestFile(const std::string& path);

} // namespace bramlo
