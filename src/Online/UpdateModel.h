#pragma once

#include "Online/BramloServer.h"
#include "Online/UpdateFeed.h"
#include "Online/UrlOpener.h"
#include "Online/VerifiedDownload.h"
#include "Support/ObservedValue.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace bramlo {

// What the update window shows, and the download it starts. The window binds
// to `phase()` and calls `download()`, `onSkip` and `onClose` from its buttons.
//
// A model is shared: the window holds it while showing it, and a running
// download holds it until the download ends, so closing the window (or
// showing a newer model in it) never cancels a download; the package is still
// saved and opened. Main thread only.
class UpdateModel : public std::enable_shared_from_this<UpdateModel> {
public:
    // A newer version is offered.
    struct Available {
        UpdateFeed feed;
        bool operator==(const Available&) const = default;
    };
    // The package is being fetched and checked.
    struct Downloading {
        UpdateFeed feed;
        bool operator==(const Downloading&) const = default;
    };
    // The checked package was saved here and handed to the desktop.
    struct Ready {
        std::filesystem::path file;
        bool operator==(const Ready&) const = default;
    };
    // The download failed; the message is shown.
    struct Error {
        std::string message;
        bool operator==(const Error&) const = default;
    };
    // A check the user asked for couldn't reach or read the feed, or, in a
    // build without an update server, had nothing to ask.
    struct Failed {
        bool noServer = false;
        bool operator==(const Failed&) const = default;
    };
    // A check the user asked for found nothing newer.
    struct UpToDate {
        bool operator==(const UpToDate&) const = default;
    };
    using Phase = std::variant<Available, Downloading, Ready, Error, Failed, UpToDate>;

    // What a download needs from outside.
    struct Environment {
        BramloServer server = BramloServer::standard();
        // The user's download folder (XDG); nothing when it can't be found.
        std::function<std::optional<std::filesystem::path>()> downloadsFolder = standardDownloadsFolder;
        UrlOpener opener = desktopUrlOpener();
        // How long the transfer may stall, not how long it may take.
        std::chrono::milliseconds timeout{60000};
        // How long it may take in all: 512 MiB at some 150 KB/s, far beyond a
        // real package, but not a transfer that trickles for days.
        std::chrono::milliseconds deadline{std::chrono::hours(1)};
        // A package far beyond any real one is refused before it fills the disk.
        qint64 maximumBytes = 512LL * 1024 * 1024;
    };

    static constexpr const char* downloadFailedMessage =
        "Couldn’t download the update. Check your connection and try again.";
    static constexpr const char* mismatchMessage =
        "The download didn’t match what we expected, so it was thrown away. Try again later.";
    // "This update isn’t from <domain>, so Bramlo won’t download it."
    static std::string untrustedMessage(const std::string& trustedDomain);

    // "Bramlo-" + version + ".deb": the name the package is saved under.
    static std::string packageFileName(const std::string& version);
    static std::optional<std::filesystem::path> standardDownloadsFolder();

    static std::shared_ptr<UpdateModel> create(Phase phase, Environment environment);

    const ObservedValue<Phase>& phase() const { return phase_; }

    // Called with the offered version by "Skip this version".
    std::function<void(const std::string& version)> onSkip;
    // Closes the window ("Remind me later", "OK").
    std::function<void()> onClose;

    // "Download update": only in the available phase (a second press while
    // downloading does nothing). The address is checked before any network
    // access; the phase moves to downloading, then to ready or error.
    void download();

private:
    UpdateModel(Phase phase, Environment environment);
    void finishDownload(const VerifiedDownload::Result& result);

    ObservedValue<Phase> phase_;
    Environment environment_;
};

} // namespace bramlo
