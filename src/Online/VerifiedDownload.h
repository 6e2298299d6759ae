#pragma once

#include "Online/BramloServer.h"
#include "Online/TrustedFetch.h"

#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace bramlo {

// Fetches a file over HTTPS from the trusted domain and keeps it only when the
// reply had status 200 and its SHA-256 digest equals the expected one.
//
// The body streams into an unnamed temporary file in the destination's folder
// and is hashed as it arrives; only after the digest matched is it put in
// place under the final name, in one rename that replaces an earlier file of
// that name. A failed, refused or mismatched download leaves nothing behind,
// and never touches an earlier file.
namespace VerifiedDownload {

enum class Failure {
    // The address or a redirect left HTTPS under the trusted domain.
    untrusted,
    // No connection, time-out, a status other than 200, too large, or the file
    // couldn't be written or put in place.
    transfer,
    // The digest differed from the expected one.
    mismatch,
};

struct Request {
    QUrl url;
    // Hexadecimal, either case.
    std::string expectedSha256;
    std::filesystem::path destination;
};

// Either the saved file or the failure.
struct Result {
    std::optional<std::filesystem::path> file;
    std::optional<Failure> failure;
};

// Starts the download with its own network connection; `completion` is called
// once, later, from the event loop. When the application quits first, the
// download ends there, without a call and without a file.
void start(const BramloServer& server, Request request, TrustedFetch::Limits limits,
           std::function<void(const Result&)> completion);

// Lower-case hexadecimal SHA-256, 64 characters.
std::string sha256Hex(QByteArrayView bytes);

} // namespace VerifiedDownload
} // namespace bramlo
