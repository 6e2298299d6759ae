/*
 * Holds the trusted download domain in lower case and builds the built-in API and update feed
 * addresses under it. Each query for an address reads Info.json again and takes an override only
 * if it passes the same HTTPS-under-the-domain test that every download has to pass; any failure
 * along the way falls back to the built-in address. isReachable treats a domain under ".invalid"
 * as a build without a server and logs that once per process.
 */
#include "Online/BramloServer.h"

#include "AppCore/Log.h"
#include "BuddyCore/BuddyArtworkResources.h"
#include "Support/PosixFileSystem.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace bramlo {
namespace {

#ifndef BRAMLO_DOWNLOAD_DOMAIN
#define BRAMLO_DOWNLOAD_DOMAIN "bramlo.invalid"
#endif

// Info.json holds two short addresses; anything much larger is not ours.
constexpr std::size_t largestInfoFile = 64 * 1024;

// Each char goes through unsigned char, since std::tolower is undefined for negative values other
// than EOF.
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<nlohmann::json> readInfo(const std::filesystem::path& path) {
    std::string bytes;
    try {
        // Only a regular file: a named pipe in its place must not hold the caller.
        bytes = PosixFileSystem().readFile(path, largestInfoFile);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // Malformed text gives a discarded value instead of throwing.
    nlohmann::json document = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    // The top level must be an object, because location() looks its values up by key.
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    return document;
}

} // namespace

BramloServer::BramloServer(std::string trustedDomain, std::optional<std::filesystem::path> infoFile)
    : trustedDomain_(lowerCased(std::move(trustedDomain))), infoFile_(std::move(infoFile)) {
    const QString domain = trustedDomainText();
    builtInApiBase_ = QUrl(QStringLiteral("https://api.") + domain + QStringLiteral("/"), QUrl::StrictMode);
    builtInUpdateFeed_ = QUrl(QStringLiteral("https://updates.") + domain + QString::fromLatin1(updateFeedPath),
                              QUrl::StrictMode);
}

bool BramloServer::isReachable() const {
    // Matches "invalid" itself and every name ending in ".invalid", such as the fallback
    // "bramlo.invalid".
    const bool reserved = trustedDomain_ == "invalid" || trustedDomain_.ends_with(".invalid");
    if (reserved) {
        // The flag is shared by all instances, so the message appears once however many servers
        // are asked.
        static bool said = false;
        if (!std::exchange(said, true))
            Log::app().info("The download domain %{public}s is reserved and never resolves: no artwork downloads "
                            "and no update checks",
                            trustedDomain_);
    }
    return !reserved;
}

BramloServer BramloServer::standard() { return BramloServer(BRAMLO_DOWNLOAD_DOMAIN, programInfoFile()); }

std::optional<std::filesystem::path> BramloServer::programInfoFile() {
    // The resources folder holds the "Buddies" folder; Info.json lies beside it.
    const std::optional<std::filesystem::path> buddies = programBuddiesFolder();
    if (!buddies) return std::nullopt;
    // For ".../resources/Buddies" this gives ".../resources/Info.json".
    return buddies->parent_path() / infoFileName;
}

QUrl BramloServer::apiBase() const { return location(apiBaseKey, builtInApiBase_); }

QUrl BramloServer::updateFeed() const { return location(updateFeedKey, builtInUpdateFeed_); }

QUrl BramloServer::location(const char* key, const QUrl& builtIn) const {
    if (!infoFile_) return builtIn;
    const std::optional<nlohmann::json> info = readInfo(*infoFile_);
    if (!info) return builtIn;
    const auto value = info->find(key);
    // A missing key or one holding a number, list or null keeps the built-in address.
    if (value == info->end() || !value->is_string()) return builtIn;
    const QString text = QString::fromStdString(value->get<std::string>());
    // Every request goes to the trusted domain only, so an override elsewhere
    // (or over plain HTTP) is as good as none.
    if (!isTrustedDownload(text)) return builtIn;
    return QUrl(text, QUrl::StrictMode);
}

bool BramloServer::isTrustedDownload(const QString& urlText) const {
    // An empty domain trusts no URL at all.
    if (trustedDomain_.empty()) return false;
    // The scheme as written: "HTTPS://" is refused, although Qt would read it as https.
    if (!urlText.startsWith(QStringLiteral("https:"), Qt::CaseSensitive)) return false;
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid()) return false;
    return isTrustedDownload(url);
}

bool BramloServer::isTrustedDownload(const QUrl& url) const {
    if (trustedDomain_.empty() || !url.isValid() || url.scheme() != QStringLiteral("https")) return false;
    // The host is taken in its encoded ASCII form, so internationalised names compare as the
    // encoded form the network would use.
    const std::string host = lowerCased(url.host(QUrl::FullyEncoded).toStdString());
    if (host.empty()) return false;
    if (host == trustedDomain_) return true;
    // A subdomain must end with the domain right after a dot: with "bramlo.invalid",
    // "api.bramlo.invalid" passes but "xbramlo.invalid" does not, since the character before the
    // suffix is 'x'.
    return host.size() > trustedDomain_.size() + 1 && host.ends_with(trustedDomain_) &&
           host[host.size() - trustedDomain_.size() - 1] == '.';
}

} // namespace bramlo
