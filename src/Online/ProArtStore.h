#pragma once

#include "Online/BramloServer.h"
#include "Support/ObservedValue.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QByteArray;
class QNetworkAccessManager;
class QObject;

namespace bramlo {

// The extra buddies' artwork: 15 PNG images (three buddies, five expressions)
// fetched from the artwork service into a folder of the store's own, which the
// artwork loader searches before the program's own "Buddies" folder. The
// program ships every buddy's images, so the store only ever adds or refreshes.
//
// On disk the folder holds at most the 15 files "<buddy>-<mood>.png", each the
// unchanged body of one reply that had status 200 and was a readable PNG.
// Main thread only.
class ProArtStore {
public:
    static constexpr std::array<std::string_view, 3> buddies{"veda", "zove", "dezo"};
    static constexpr std::array<std::string_view, 5> moods{"idle", "wave", "happy", "sad", "sleepy"};
    // Every buddy with every mood, buddies outer: the order of download.
    static std::vector<std::string> allFiles();

    struct Environment {
        BramloServer server = BramloServer::standard();
        // How long one request may stall.
        std::chrono::milliseconds timeout{30000};
        // How long one request may take in all, however steadily bytes come.
        std::chrono::milliseconds deadline{60000};
        // The real images are a few hundred KiB; anything far larger is refused.
        qint64 maximumBytes = 4LL * 1024 * 1024;
        // Empties the artwork cache so buddies drawn later read the new files.
        std::function<void()> invalidateArtwork;
    };

    // $XDG_DATA_HOME/Bramlo/Buddies (~/.local/share/Bramlo/Buddies). Throws
    // when no data folder can be found.
    static std::filesystem::path defaultDirectory();

    // Puts the folder first in the artwork search folders unless it is there
    // already. The folder is not created here.
    explicit ProArtStore(Environment environment, std::optional<std::filesystem::path> directory = std::nullopt);
    ~ProArtStore();
    ProArtStore(const ProArtStore&) = delete;
    ProArtStore& operator=(const ProArtStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    // True while a sync runs.
    const ObservedValue<bool>& isDownloading() const { return isDownloading_; }
    // Whether an image of the last sync failed to arrive or was refused.
    const ObservedValue<bool>& failed() const { return failed_; }

    // The names of allFiles() without a file in the folder, in order.
    std::vector<std::string> missing() const;
    bool isComplete() const { return missing().empty(); }

    // Fetches what is missing, one request after another; returns at once. A
    // second call while one runs, or with nothing missing, does nothing. Each
    // image stands alone: one failing sets `failed` and the others go on.
    void sync();
    // The launch's sync: the first call runs sync(), later ones do nothing.
    // An image that failed is asked for again at the next launch.
    void syncOncePerLaunch();
    // Deletes the 15 files (the folder stays) and empties the artwork cache.
    void clear();

    // Whether the bytes are an image worth keeping: a PNG that Qt's reader can
    // read within its allocation limit (so not just the signature).
    static bool isReadablePNG(const QByteArray& bytes);

private:
    void fetchNext(std::shared_ptr<std::vector<std::string>> queue, std::size_t index);
    void keep(const std::string& name, const QByteArray& body);
    void finishSync();

    Environment environment_;
    std::filesystem::path directory_;
    ObservedValue<bool> isDownloading_{false};
    ObservedValue<bool> failed_{false};
    bool launchSyncStarted_ = false;
    // Handlers of running requests check it, so none outlives the store.
    std::unique_ptr<QObject> context_;
    // Deleted with the store, never later, like the update checker's: a sync
    // in flight ends with it. So the store is never destroyed from one of its
    // own requests' handlers.
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace bramlo
