/*
 * Holds the update window's model: `download()` takes the feed from the Available phase, resolves
 * the package address against the feed's own location, and sets an Error phase unless the server
 * trusts it. Otherwise it moves to Downloading and passes the fetch to VerifiedDownload. The
 * completion keeps the model alive through a shared pointer, so `finishDownload` still runs after
 * the window lets go. It then sets Ready and asks the environment's opener to open the file, or
 * sets an Error whose message depends on the kind of failure.
 */
#include "Online/UpdateModel.h"

#include "AppCore/Log.h"

#include <QFile>
#include <QStandardPaths>

namespace bramlo {

std::string UpdateModel::untrustedMessage(const std::string& trustedDomain) {
    return "This update isn’t from " + trustedDomain + ", so Bramlo won’t download it.";
}

std::string UpdateModel::packageFileName(const std::string& version) { return "Bramlo-" + version + ".deb"; }

std::optional<std::filesystem::path> UpdateModel::standardDownloadsFolder() {
    // XDG_DOWNLOAD_DIR from user-dirs.dirs, else ~/Downloads.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// The constructor is private, so this uses `new` rather than `make_shared`; `shared_from_this` in
// `download()` works only because every model is owned by a `shared_ptr` made here.
std::shared_ptr<UpdateModel> UpdateModel::create(Phase phase, Environment environment) {
    return std::shared_ptr<UpdateModel>(new UpdateModel(std::move(phase), std::move(environment)));
}

UpdateModel::UpdateModel(Phase phase, Environment environment)
    : phase_(std::move(phase)), environment_(std::move(environment)) {}

void UpdateModel::download() {
    const auto* available = std::get_if<Available>(&phase_.value());
    if (available == nullptr) return;
    // Copied, because the `phase_.set` calls below replace the Available value that `available`
    // points into.
    const UpdateFeed feed = available->feed;

    // A relative address lies beside the feed; an absolute one stands. The
    // rule is checked on the address as the feed wrote it when it is absolute.
    const QString written = QString::fromStdString(feed.url);
    const QUrl relative(written, QUrl::StrictMode);
    const QUrl resolved = environment_.server.updateFeed().resolved(relative);
    // An empty address is refused outright, because resolving it against the feed's location would
    // give back the feed's own address.
    const bool trusted = !written.isEmpty() && relative.isValid() && resolved.isValid() &&
                         (relative.isRelative() ? environment_.server.isTrustedDownload(resolved)
                                                : environment_.server.isTrustedDownload(written));
    if (!trusted) {
        phase_.set(Error{untrustedMessage(environment_.server.trustedDomain())});
        return;
    }
    const std::optional<std::filesystem::path> folder = environment_.downloadsFolder();
    phase_.set(Downloading{feed});
    if (!folder) {
        Log::app().error("Update download has no download folder");
        phase_.set(Error{downloadFailedMessage});
        return;
    }

    // For version "1.4.2" and folder ~/Downloads, the package goes to
    // ~/Downloads/Bramlo-1.4.2.deb.
    VerifiedDownload::Request request{resolved, feed.sha256, *folder / packageFileName(feed.version)};
    const TrustedFetch::Limits limits{environment_.maximumBytes, environment_.timeout, environment_.deadline};
    VerifiedDownload::start(environment_.server, std::move(request), limits,
                            [self = shared_from_this()](const VerifiedDownload::Result& result) {
                                self->finishDownload(result);
                            });
}

void UpdateModel::finishDownload(const VerifiedDownload::Result& result) {
    if (result.file) {
        phase_.set(Ready{*result.file});
        // `decodeName` reverses the `encodeName` used to build the folder path, so non-ASCII
        // folder names survive the round trip.
        const QUrl file = QUrl::fromLocalFile(QFile::decodeName(result.file->c_str()));
        // The file is saved and checked by now, so the phase stays Ready even if the desktop
        // refuses to open it; the refusal is only logged.
        if (!environment_.opener(file)) Log::app().error("The desktop didn't open the downloaded update");
        return;
    }
    // A result that names neither a file nor a failure is reported as a transfer failure.
    switch (result.failure.value_or(VerifiedDownload::Failure::transfer)) {
    case VerifiedDownload::Failure::untrusted:
        phase_.set(Error{untrustedMessage(environment_.server.trustedDomain())});
        break;
    case VerifiedDownload::Failure::mismatch: phase_.set(Error{mismatchMessage}); break;
    case VerifiedDownload::Failure::transfer: phase_.set(Error{downloadFailedMessage}); break;
    }
}

} // namespace bramlo
