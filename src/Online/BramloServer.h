#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <string>

namespace bramlo {

// The program's two network locations and the rule for what it may download.
//
// Both locations lie under the trusted download domain, fixed at build time
// (the BRAMLO_DOWNLOAD_DOMAIN cache value; an unconfigured build uses a name
// under the reserved ".invalid" domain, so it never reaches anyone's host).
// An installer may point them elsewhere under that domain with the keys
// "BramloAPIBase" and "BramloUpdateFeed" of the Info.json beside the program's
// resources; the file is read on every use. A value that is not a string, not
// an absolute URL, or not HTTPS under the trusted domain is ignored and the
// built-in location is used.
class BramloServer {
public:
    static constexpr const char* infoFileName = "Info.json";
    static constexpr const char* apiBaseKey = "BramloAPIBase";
    static constexpr const char* updateFeedKey = "BramloUpdateFeed";
    static constexpr const char* updateFeedPath = "/bramlo/latest-uat.json";

    // The built-in locations under `trustedDomain` ("https://api.<domain>/" and
    // "https://updates.<domain>/bramlo/latest-uat.json"); overrides from
    // `infoFile` when one is given. The domain is taken lower-case.
    explicit BramloServer(std::string trustedDomain, std::optional<std::filesystem::path> infoFile = std::nullopt);

    // The build's domain and the Info.json beside the program's resources.
    static BramloServer standard();
    // The Info.json of this program: beside its "Buddies" resource folder, if any.
    static std::optional<std::filesystem::path> programInfoFile();

    const std::string& trustedDomain() const { return trustedDomain_; }
    // False when the trusted domain is "invalid" or under it: a name reserved
    // never to resolve (RFC 6761), as in a build without a server. Nothing is
    // requested then, not even a name lookup; the first time it is asked, the
    // log says so.
    bool isReachable() const;
    QString trustedDomainText() const { return QString::fromStdString(trustedDomain_); }

    QUrl apiBase() const;
    QUrl updateFeed() const;

    // Whether a download from this URL is allowed: the scheme exactly "https"
    // as written (Qt lower-cases schemes, so the text is checked, not a QUrl),
    // a host, and that host (lower-cased) the trusted domain or a subdomain of it.
    bool isTrustedDownload(const QString& urlText) const;
    // The same for a URL Qt produced itself (a redirect's target, a resolved
    // relative address), whose scheme can't have been written in capitals.
    bool isTrustedDownload(const QUrl& url) const;

private:
    QUrl location(const char* key, const QUrl& builtIn) const;

    std::string trustedDomain_;
    std::optional<std::filesystem::path> infoFile_;
    QUrl builtInApiBase_;
    QUrl builtInUpdateFeed_;
};

} // namespace bramlo
