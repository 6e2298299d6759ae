#pragma once

#include "AppCore/SettingsStore.h"
#include "Online/AppVersion.h"
#include "Online/BramloServer.h"
#include "Online/UpdateFeed.h"
#include "Online/UpdateModel.h"
#include "Support/Date.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;
class QTimer;

namespace bramlo {

// Where the update window is shown. The window keeps the model it is given
// until the next one replaces it.
class UpdatePresenting {
public:
    virtual ~UpdatePresenting() = default;
    // Shows the window (created once, then reused where the user left it) with
    // this model in place of any earlier one, and brings it to the front.
    virtual void show(std::shared_ptr<UpdateModel> model) = 0;
    virtual void close() = 0;
};

// Finds out, about once a day, whether a newer version is published: one small
// feed is read from the update location, and the update window is shown only
// when there is something to offer. A check the user asks for always answers,
// also when nothing is newer or the check failed.
//
// The daily rhythm lives in the settings: "lastUpdateCheck" holds when the last
// feed request started (seconds since 2001-01-01), "skippedUpdateVersion" the
// version the user chose to skip. Main thread only.
class UpdateChecker {
public:
    static constexpr std::string_view skippedKey = "skippedUpdateVersion";
    static constexpr std::string_view lastCheckKey = "lastUpdateCheck";
    // A check is due when the last one started more than a day ago.
    static constexpr double checkSpacing = 86400;

    struct Timing {
        std::chrono::milliseconds firstCheckDelay{15000};
        std::chrono::milliseconds dueTestInterval{3600 * 1000};
        // How long the feed request may stall.
        std::chrono::milliseconds feedTimeout{20000};
        // How long it may take in all, so that "Check for Updates…" answers
        // even when a server trickles its reply.
        std::chrono::milliseconds feedDeadline{60000};
    };

    struct Environment {
        BramloServer server = BramloServer::standard();
        std::function<Date()> clock = Date::now;
        // The running version (AppVersion::current()).
        std::string currentVersion = AppVersion::current();
        // The distribution's VERSION_ID; nothing on rolling distributions.
        std::function<std::optional<std::string>()> systemVersion;
        Timing timing;
        // What the offered models download with. Its server is replaced by `server`.
        UpdateModel::Environment downloads;
    };

    UpdateChecker(std::shared_ptr<SettingsStore> defaults, Environment environment);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    void setPresenter(UpdatePresenting* presenter) { presenter_ = presenter; }

    // Arms the hourly due test and one more shortly after launch. Called once.
    void start();
    // Starts an automatic check when one is due.
    void checkIfDue();
    // One feed request and its decision. The start time is stored first,
    // whatever the outcome.
    void check(bool userInitiated);
    // Hands a new model in this phase to the window; its "Skip this version"
    // stores the version and closes the window, its close button closes it.
    void show(UpdateModel::Phase phase);

    // Whether `feed` may be offered on a system of this version: its minimum
    // (if any) is not newer. An unknown system version meets every minimum:
    // rolling distributions carry no version and are never behind.
    static bool runsOn(const UpdateFeed& feed, const std::optional<std::string>& systemVersion);

private:
    void decide(bool userInitiated, const std::optional<UpdateFeed>& feed);

    std::shared_ptr<SettingsStore> defaults_;
    Environment environment_;
    UpdatePresenting* presenter_ = nullptr;
    // Parent of the timers: they stop when the checker goes.
    std::unique_ptr<QObject> context_;
    QTimer* timer_ = nullptr;
    // Deleted with the checker, never later: its requests in flight go without
    // their handlers being called, and Qt's network thread has stopped before
    // the application can end (a later deletion would not come after quitting,
    // and the thread would still be reading while the process exits). So the
    // checker is never destroyed from one of its own requests' handlers.
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace bramlo
