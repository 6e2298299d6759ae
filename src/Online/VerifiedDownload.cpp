#include "Online/VerifiedDownload.h"

#include "AppCore/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QSaveFile>

#include <algorithm>
#include <cctype>

namespace bramlo::VerifiedDownload {
namespace {

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What one download holds on to until it ends.
struct Download {
    QSaveFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    std::string expected;
    std::filesystem::path destination;
    std::function<void(const Result&)> completion;
};

Result failure(Failure kind) { return Result{std::nullopt, kind}; }

Result finish(Download& download, const TrustedFetch::Result& fetched) {
    if (fetched.outcome == TrustedFetch::Outcome::untrusted) return failure(Failure::untrusted);
    if (fetched.outcome != TrustedFetch::Outcome::replied || fetched.status != 200) {
        Log::app().error("Update download failed: %{public}s (status %d)", fetched.detail.toStdString(),
                         fetched.status.value_or(0));
        return failure(Failure::transfer);
    }
    const std::string actual = download.hash.result().toHex().toStdString();
    if (actual != lowerCased(download.expected)) {
        Log::app().error("Update download thrown away: its digest didn't match the feed's");
        return failure(Failure::mismatch);
    }
    if (!download.file.commit()) {
        Log::app().error("Update download couldn't be saved: %{public}s", download.file.errorString().toStdString());
        return failure(Failure::transfer);
    }
    return Result{download.destination, std::nullopt};
}

} // namespace

void start(const BramloServer& server, Request request, TrustedFetch::Limits limits,
           std::function<void(const Result&)> completion) {
    // The download's own network connection. A download goes on when its
    // window closes, but not past the program: when the application quits,
    // the connection is deleted at once (its reply with it, so the completion
    // is never called), and Qt's network thread stops while the application
    // still exists. A download that ended deletes it later, not inside its own
    // reply's signal.
    auto* network = new QNetworkAccessManager;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, network, [network] { delete network; });
    }
    auto download = std::make_shared<Download>();
    download->expected = std::move(request.expectedSha256);
    download->destination = std::move(request.destination);
    download->completion = std::move(completion);
    download->file.setFileName(QFile::decodeName(download->destination.c_str()));

    const QString folder = QFile::decodeName(download->destination.parent_path().c_str());
    if (!QDir().mkpath(folder) || !download->file.open(QIODevice::WriteOnly)) {
        Log::app().error("Update download has nowhere to go: %{public}s", download->file.errorString().toStdString());
        QMetaObject::invokeMethod(
            network,
            [network, download] {
                network->deleteLater();
                download->completion(failure(Failure::transfer));
            },
            Qt::QueuedConnection);
        return;
    }

    TrustedFetch::get(
        *network, server, QNetworkRequest(request.url), limits,
        [download](QByteArrayView chunk) {
            download->hash.addData(chunk);
            return download->file.write(chunk.data(), chunk.size()) == chunk.size();
        },
        [network, download](const TrustedFetch::Result& fetched) {
            network->deleteLater();
            const Result result = finish(*download, fetched);
            // Without a commit the temporary file goes; nothing is left under the final name.
            if (!result.file) download->file.cancelWriting();
            download->completion(result);
        });
}

std::string sha256Hex(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace bramlo::VerifiedDownload
