/*
 * Downloads the buddy mood images that are missing from a per-user data folder, one request at a
 * time, and keeps each one that arrives as a readable PNG within the size limits. sync guards
 * against running twice with isDownloading_, and fetchNext chains itself through each fetch's
 * callback, so the next request starts only after the last answer; finishSync then clears the flag
 * and invalidates the artwork so that new files are picked up. failed_ tells whether any image was
 * skipped or the server can't be reached. context_ is a guard object whose deletion makes pending
 * callbacks do nothing.
 */
#include "Online/ProArtStore.h"

#include "AppCore/Log.h"
#include "BuddyCore/BuddyArtwork.h"
#include "Online/TrustedFetch.h"
#include "Persistence/StoreLocation.h"
#include "Support/AtomicFileWrite.h"
#include "Support/PosixFileSystem.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <exception>
#include <system_error>

namespace bramlo {
namespace {

// Larger than any buddy image needs; a small file that unpacks to a giant
// bitmap is refused.
constexpr int largestImageMegabytes = 64;

// Each image is "<buddy>-<mood>.png" in the folder, the same name that allFiles and missing use.
std::filesystem::path fileOf(const std::filesystem::path& directory, const std::string& name) {
    return directory / (name + ".png");
}

// "<api base>/api/v1/bramlo/buddies/<buddy>/<mood>", with the base's own path kept in front.
QUrl artworkURL(const QUrl& base, const std::string& name) {
    // The name is split at its first dash, so "cat-very-happy" gives buddy "cat" and mood
    // "very-happy".
    const std::size_t dash = name.find('-');
    const QString buddy = QString::fromStdString(name.substr(0, dash));
    const QString mood = QString::fromStdString(name.substr(dash + 1));
    QUrl url = base;
    QString path = url.path();
    // A base path of "/v2" becomes "/v2/api/v1/bramlo/buddies/cat/happy" for "cat-happy".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("api/v1/bramlo/buddies/") + buddy + QLatin1Char('/') + mood);
    return url;
}

} // namespace

// Every pairing of a buddy with a mood, grouped by buddy.
std::vector<std::string> ProArtStore::allFiles() {
    std::vector<std::string> names;
    for (const std::string_view buddy : buddies) {
        for (const std::string_view mood : moods) names.push_back(std::string(buddy) + "-" + std::string(mood));
    }
    return names;
}

std::filesystem::path ProArtStore::defaultDirectory() {
    return StoreLocation::dataHome(XdgEnvironment::current()) / StoreLocation::folderName / "Buddies";
}

ProArtStore::ProArtStore(Environment environment, std::optional<std::filesystem::path> directory)
    : environment_(std::move(environment)), directory_(directory ? std::move(*directory) : defaultDirectory()),
      context_(std::make_unique<QObject>()), network_() {
    // When the environment gives no invalidation hook, the artwork cache is invalidated directly.
    if (!environment_.invalidateArtwork) environment_.invalidateArtwork = [] { BuddyArtwork::invalidate(); };
    // Puts this folder at the front of the artwork search list, so downloaded images are found
    // there first.
    BuddyArtwork::insertSearchDirectoryAtFront(directory_);
}

ProArtStore::~ProArtStore() = default;

std::vector<std::string> ProArtStore::missing() const {
    std::vector<std::string> names;
    for (const std::string& name : allFiles()) {
        std::error_code error;
        // A failed check counts as missing, so the image is asked for again.
        if (!std::filesystem::exists(fileOf(directory_, name), error)) names.push_back(name);
    }
    return names;
}

void ProArtStore::syncOncePerLaunch() {
    // The flag is set before syncing, so a launch makes one attempt whatever its outcome.
    if (launchSyncStarted_) return;
    launchSyncStarted_ = true;
    sync();
}

void ProArtStore::sync() {
    // A call while a download runs is dropped, not queued.
    if (*isDownloading_) return;
    if (missing().empty()) return;
    if (!environment_.server.isReachable()) {
        // As if every image had failed to arrive, without asking anyone.
        failed_.set(true);
        return;
    }
    isDownloading_.set(true);
    // Reset only when requests will really be made, so an earlier failure shows until a new
    // attempt begins.
    failed_.set(false);
    try {
        PosixFileSystem::shared()->createFolders(directory_);
    } catch (const std::exception& error) {
        // Each write below fails on its own and is skipped.
        Log::app().error("The extra buddies' folder couldn't be made: %{public}s", error.what());
    }
    // Copies a killed process was writing are complete images but not ours to keep.
    for (const std::string& name : allFiles()) {
        removeLeftoverTemporaryFiles(*PosixFileSystem::shared(), fileOf(directory_, name));
    }
    // The queue is built again after the leftovers are removed, and is shared so that every
    // callback in the chain holds the same list.
    fetchNext(std::make_shared<std::vector<std::string>>(missing()), 0);
}

void ProArtStore::fetchNext(std::shared_ptr<std::vector<std::string>> queue, std::size_t index) {
    // Also reached at once for an empty queue, so the flag is always cleared and the artwork
    // always invalidated.
    if (index >= queue->size()) {
        finishSync();
        return;
    }
    const std::string name = (*queue)[index];
    QNetworkRequest request(artworkURL(environment_.server.apiBase(), name));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    const TrustedFetch::Limits limits{environment_.maximumBytes, environment_.timeout, environment_.deadline};
    // Nulls once the store is destroyed and context_ with it, so a reply that comes later never
    // touches this.
    QPointer<QObject> alive(context_.get());
    // Made with the first request: the network stack is heavy to load and most launches need none of it.
    if (!network_) network_.reset(new QNetworkAccessManager);
    TrustedFetch::getBody(*network_, environment_.server, request, limits,
                          [this, alive, queue, index, name](const TrustedFetch::Result& result,
                                                            const QByteArray& body) {
                              if (!alive) return;
                              // An image is kept only for a real reply, status 200 and a body that
                              // decodes as PNG; anything else is logged and skipped.
                              if (result.outcome == TrustedFetch::Outcome::replied && result.status == 200 &&
                                  isReadablePNG(body)) {
                                  keep(name, body);
                              } else {
                                  Log::app().info("Artwork %{public}s not taken: %{public}s (status %d)", name,
                                                  result.detail.toStdString(), result.status.value_or(0));
                                  // One failure marks the whole run as failed, but the remaining
                                  // images are still fetched.
                                  failed_.set(true);
                              }
                              fetchNext(queue, index + 1);
                          });
}

void ProArtStore::keep(const std::string& name, const QByteArray& body) {
    const std::filesystem::path target = fileOf(directory_, name);
    try {
        // Writes through a temporary file, so a process killed midway leaves no partial PNG under
        // the real name; such leftovers are what sync removes.
        writeAtomically(*PosixFileSystem::shared(), target,
                        std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    } catch (const std::exception& error) {
        // Stays missing and is asked for at the next launch.
        Log::app().error("Artwork %{public}s couldn't be saved: %{public}s", name, error.what());
    }
}

void ProArtStore::finishSync() {
    // Runs even when every image failed, since some may have been saved before.
    environment_.invalidateArtwork();
    isDownloading_.set(false);
}

void ProArtStore::clear() {
    // Removes only the names this store knows, and then drops cached artwork so the built-in
    // images show again.
    for (const std::string& name : allFiles()) PosixFileSystem::shared()->removeQuietly(fileOf(directory_, name));
    environment_.invalidateArtwork();
}

bool ProArtStore::isReadablePNG(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The PNG file signature is checked first, so other data is refused without starting a
    // decoder.
    if (!bytes.startsWith(signature)) return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The format is fixed to PNG, with no sniffing of the content, so no other decoder ever reads
    // the body.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    // Decoding is refused when the image would need more than 64 MB, however small the file.
    reader.setAllocationLimit(largestImageMegabytes);
    // A null image means decoding failed or went over the limit.
    return !reader.read().isNull();
}

} // namespace bramlo
