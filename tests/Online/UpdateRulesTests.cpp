// The rules under the update checker: version arithmetic, the trust rule,
// the locations an installer may set, the feed's strict shape and the
// distribution's version.

#include "Online/AppVersion.h"
#include "Online/BramloServer.h"
#include "Online/SystemVersion.h"
#include "Online/UpdateChecker.h"
#include "Online/UpdateFeed.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace bramlo {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

// Each dotted piece is compared as a number, so "1.10" beats "1.9" because 10 > 9. An absent piece
// counts as 0, so "1.0.1" beats "1" while "1.0" and "1" are equal. These cases expect a piece that
// isn't a plain number, such as "2b", "word" or " 2", to weigh as nothing: "2b" is not newer than
// "1".
TEST(AppVersionTest, ComparesDottedNumbersPieceByPiece) {
    struct Case {
        const char* candidate;
        const char* base;
        bool newer;
    };
    const std::vector<Case> cases{
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"1.0.1", "1", true},
        {"1.0", "1", false},
        {"1", "1.0", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"2.0-beta", "2.0", false},
        {"2.0-beta", "1.9", true},
        {"1..2", "1.2", false},
        {"1.2", "1..2", false},
        {"", "0", false},
        {"1", "", true},
        {"+2", "1", true},
        {"-1", "0", false},
        {"0", "-1", true},
        {"2b", "1", false},
        {"1. 2", "1.1", false},
        {"word", "0", false},
        {"1.2.3.4", "1.2.3", true},
        {"99999999999999999999", "1", false}, // too large for 64 bits: counts as 0
        {"+-3", "0", false},
        {"0.0.1", "0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppVersion::isNewer(c.candidate, c.base), c.newer) << c.candidate << " against " << c.base;
    }
}

// An empty project version in the build is reported as "0", which keeps comparisons against it
// defined.
TEST(AppVersionTest, CurrentIsTheProjectVersion) {
    EXPECT_EQ(AppVersion::current(), BRAMLO_TEST_PROJECT_VERSION[0] == '\0' ? "0" : BRAMLO_TEST_PROJECT_VERSION);
}

// These versions become part of a file name. Only ASCII digits in non-empty pieces joined by
// single dots pass, so path parts, suffixes, spaces, newlines and full-width digits are refused.
// Four pieces are accepted and sixteen are not.
TEST(AppVersionTest, OnlyPlainDottedNumbersMayNameAFile) {
    for (const char* good : {"1", "1.4.2", "10.0.0.1", "0"}) EXPECT_TRUE(AppVersion::isDottedDecimal(good)) << good;
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "../../x", "1/2", "1.2-beta", " 1.2", "1.2\n", "v1",
                            "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", "１.２"}) {
        EXPECT_FALSE(AppVersion::isDottedDecimal(bad)) << bad;
    }
}

// A download is trusted only if its scheme is literally "https" and its host is the domain itself
// or ends in a dot plus the domain. The host is compared case-insensitively, and a port is
// allowed.
TEST(TrustRuleTest, OnlyHttpsOnTheDomainOrItsSubdomains) {
    const BramloServer server("bramlo.example");
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://bramlo.example/x.deb", true},
        {"https://updates.bramlo.example/x.deb", true},
        {"https://a.b.bramlo.example:8443/x", true},
        {"https://BRAMLO.example/x", true}, // the host is compared lower-cased
        {"http://bramlo.example/x.deb", false},
        {"HTTPS://bramlo.example/x.deb", false}, // the scheme as written
        {"Https://bramlo.example/x.deb", false},
        {"https://evilbramlo.example/x", false}, // the domain's letters without the dot
        {"https://bramlo.example.evil.org/x", false},
        {"https://bramlo.example@evil.org/x", false}, // user info, not the host
        {"https:///x", false},
        {"https:x", false},
        {"ftp://bramlo.example/x", false},
        {"/relative/x.deb", false},
        {"", false},
        {" https://bramlo.example/x", false},
    };
    for (const auto& [url, trusted] : cases) {
        EXPECT_EQ(server.isTrustedDownload(QString::fromUtf8(url)), trusted) << url;
    }
    // With an empty domain, no address is trusted at all.
    EXPECT_FALSE(BramloServer("").isTrustedDownload(QStringLiteral("https://anything/")));
}

// The domain is stored lower-cased. The API base and the feed sit on the api. and updates.
// subdomains, so both pass the server's own trust rule.
TEST(BramloServerTest, BuiltInLocationsLieUnderTheDomain) {
    const BramloServer server("Bramlo.Example");
    EXPECT_EQ(server.trustedDomain(), "bramlo.example");
    EXPECT_EQ(server.apiBase(), QUrl("https://api.bramlo.example/"));
    EXPECT_EQ(server.updateFeed(), QUrl("https://updates.bramlo.example/bramlo/latest-uat.json"));
    EXPECT_TRUE(server.isTrustedDownload(server.apiBase()));
    EXPECT_TRUE(server.isTrustedDownload(server.updateFeed()));
}

// The .invalid top-level name is reserved and never resolves, so an unconfigured build cannot
// reach a real server.
TEST(BramloServerTest, AnUnconfiguredBuildTrustsOnlyAReservedName) {
    const std::string domain = BramloServer::standard().trustedDomain();
    EXPECT_TRUE(domain == "invalid" || domain.ends_with(".invalid")) << domain;
}

// The Info file is read on every call. Writing it after the server object exists still changes the
// next answer.
TEST(BramloServerTest, InfoFileOverridesOnlyWithTrustedAddresses) {
    TemporaryFolder folder;
    const BramloServer server("bramlo.example", folder / "Info.json");
    const QUrl builtInFeed("https://updates.bramlo.example/bramlo/latest-uat.json");
    const QUrl builtInBase("https://api.bramlo.example/");

    // No file yet.
    EXPECT_EQ(server.updateFeed(), builtInFeed);

    // Both overrides are HTTPS under the trusted domain, so both are taken.
    writeFile(folder / "Info.json", R"({"BramloUpdateFeed": "https://cdn.bramlo.example/feed.json",
                                         "BramloAPIBase": "https://bramlo.example/service/"})");
    EXPECT_EQ(server.updateFeed(), QUrl("https://cdn.bramlo.example/feed.json"));
    EXPECT_EQ(server.apiBase(), QUrl("https://bramlo.example/service/"));

    // Read on every use, and each bad value falls back on its own.
    const std::vector<std::string> badFeeds{
        R"("http://updates.bramlo.example/feed.json")",
        R"("https://elsewhere.org/feed.json")",
        R"("not a url")",
        R"("")",
        "42",
        "null",
        R"(["https://bramlo.example/"])",
    };
    // A bad feed value falls back to the built-in feed, while the valid API base in the same file
    // still applies.
    for (const std::string& bad : badFeeds) {
        writeFile(folder / "Info.json",
                  R"({"BramloAPIBase": "https://bramlo.example/service/", "BramloUpdateFeed": )" + bad + "}");
        EXPECT_EQ(server.updateFeed(), builtInFeed) << bad;
        EXPECT_EQ(server.apiBase(), QUrl("https://bramlo.example/service/")) << bad;
    }
    // A file that isn't a JSON object, is cut short, or has over 100 KiB of padding before a valid
    // object is ignored as a whole, so the API base falls back too.
    for (const std::string& broken : {std::string("[1, 2]"), std::string("{"), std::string(100 * 1024, ' ') + "{}"}) {
        writeFile(folder / "Info.json", broken);
        EXPECT_EQ(server.apiBase(), builtInBase);
    }
    // A pipe nobody writes to is not waited for; a device is not read without end.
    std::filesystem::remove(folder / "Info.json");
    // A FIFO with no writer would block an ordinary read, so returning here shows the read does
    // not wait for one.
    ASSERT_EQ(::mkfifo((folder / "Info.json").c_str(), 0600), 0);
    EXPECT_EQ(server.apiBase(), builtInBase);
    std::filesystem::remove(folder / "Info.json");
    // /dev/zero never ends, so returning shows the read stops at a bound and falls back.
    std::filesystem::create_symlink("/dev/zero", folder / "Info.json");
    EXPECT_EQ(server.updateFeed(), builtInFeed);
}

// Only the five known keys are kept, and the extra nested object is ignored. Encoding and decoding
// again must give back an equal feed.
TEST(UpdateFeedTest, DecodesTheFiveFieldsAndIgnoresOthers) {
    const auto feed = UpdateFeed::decode(R"({"version": "1.4.2", "url": "Bramlo-1.4.2.deb", "sha256": "AB12",
        "notes": ["First", "Second ✨"], "minimumSystemVersion": "12", "extra": {"nested": true}})");
    ASSERT_TRUE(feed);
    EXPECT_EQ(*feed, (UpdateFeed{"1.4.2", "Bramlo-1.4.2.deb", "AB12", {"First", "Second ✨"}, "12"}));
    EXPECT_EQ(UpdateFeed::decode(feed->encode()), feed);

    // A null minimum becomes nullopt, and an empty notes array is accepted.
    const auto withoutMinimum = UpdateFeed::decode(
        R"({"version": "2", "url": "u", "sha256": "s", "notes": [], "minimumSystemVersion": null})");
    ASSERT_TRUE(withoutMinimum);
    EXPECT_EQ(withoutMinimum->minimumSystemVersion, std::nullopt);
    EXPECT_TRUE(withoutMinimum->notes.empty());
}

// Refused documents include each required key missing in turn, each key with the wrong type,
// versions that aren't plain dotted numbers, and JSON that isn't an object. Also refused are
// non-JSON text, a document cut short, invalid UTF-8, and a note of 70 KiB.
TEST(UpdateFeedTest, RefusesMissingKeysWrongTypesAndHostileVersions) {
    const std::vector<std::string> refused{
        R"({"url": "u", "sha256": "s", "notes": []})",
        R"({"version": "1", "sha256": "s", "notes": []})",
        R"({"version": "1", "url": "u", "notes": []})",
        R"({"version": "1", "url": "u", "sha256": "s"})",
        R"({"version": 1, "url": "u", "sha256": "s", "notes": []})",
        R"({"version": "1", "url": ["u"], "sha256": "s", "notes": []})",
        R"({"version": "1", "url": "u", "sha256": null, "notes": []})",
        R"({"version": "1", "url": "u", "sha256": "s", "notes": "one line"})",
        R"({"version": "1", "url": "u", "sha256": "s", "notes": ["a", 2]})",
        R"({"version": "1", "url": "u", "sha256": "s", "notes": [], "minimumSystemVersion": 12})",
        R"({"version": "../../x", "url": "u", "sha256": "s", "notes": []})",
        R"({"version": "1.2/../../x", "url": "u", "sha256": "s", "notes": []})",
        R"({"version": "1.2-beta", "url": "u", "sha256": "s", "notes": []})",
        R"(["version", "1"])",
        R"("1.2")",
        "",
        "<html>Bad gateway</html>",
        R"({"version": "1", "url": "u", "sha256": "s", "notes": [])",                         // cut short
        "{\"version\": \"1\", \"url\": \"u\", \"sha256\": \"s\", \"notes\": [\"\xff\xfe\"]}", // not UTF-8
        R"({"version": "1", "url": "u", "sha256": "s", "notes": [")" + std::string(70 * 1024, 'x') + R"("]})",
    };
    for (const std::string& text : refused) EXPECT_FALSE(UpdateFeed::decode(text)) << text.substr(0, 120);
}

// value() reads KEY=VALUE lines. It removes double or single quotes, unescapes \", drops a
// trailing carriage return, and matches the key exactly, so XVERSION_ID and VERSION_ID_LIKE do not
// count.
TEST(SystemVersionTest, ReadsVersionIDFromOsRelease) {
    const std::string debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                               "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n";
    EXPECT_EQ(SystemVersion::value(debian, "VERSION_ID"), "12");
    EXPECT_EQ(SystemVersion::value("VERSION_ID=22.04\r\n", "VERSION_ID"), "22.04");
    EXPECT_EQ(SystemVersion::value("VERSION_ID='39'\n", "VERSION_ID"), "39");
    EXPECT_EQ(SystemVersion::value("VERSION_ID=\"1\\\"2\"\n", "VERSION_ID"), "1\"2");
    EXPECT_EQ(SystemVersion::value("NAME=Arch Linux\nBUILD_ID=rolling\n", "VERSION_ID"), std::nullopt);
    EXPECT_EQ(SystemVersion::value("XVERSION_ID=3\nVERSION_ID_LIKE=4\n", "VERSION_ID"), std::nullopt);

    TemporaryFolder folder;
    writeFile(folder / "usr-lib-os-release", "VERSION_ID=11\n");
    // Files are tried in order, and a missing one is skipped.
    EXPECT_EQ(SystemVersion::versionID({folder / "missing", folder / "usr-lib-os-release"}), "11");
    writeFile(folder / "etc-os-release", "ID=debian\nVERSION_ID=\"12\"\n");
    // The first readable file wins even when a later one has another VERSION_ID.
    EXPECT_EQ(SystemVersion::versionID({folder / "etc-os-release", folder / "usr-lib-os-release"}), "12");
    writeFile(folder / "huge", std::string(100 * 1024, '#') + "\nVERSION_ID=1\n");
    // The key after 100 KiB of comments is not found, so the file is read only up to a bound.
    EXPECT_EQ(SystemVersion::versionID({folder / "huge"}), std::nullopt);
    EXPECT_EQ(SystemVersion::versionID({folder / "missing"}), std::nullopt);
}

// runsOn holds the update back only when the minimum is newer than the system version by the
// version comparison above.
TEST(SystemVersionTest, AMinimumAboveTheSystemHoldsTheUpdateBack) {
    UpdateFeed feed{"2.0", "u", "s", {}, "13"};
    EXPECT_FALSE(UpdateChecker::runsOn(feed, "12"));
    EXPECT_TRUE(UpdateChecker::runsOn(feed, "13"));
    // "13.1" against a minimum of "13": the minimum is not newer, so the update runs.
    EXPECT_TRUE(UpdateChecker::runsOn(feed, "13.1"));
    // A rolling distribution has no version and is never behind.
    EXPECT_TRUE(UpdateChecker::runsOn(feed, std::nullopt));
    feed.minimumSystemVersion.reset();
    EXPECT_TRUE(UpdateChecker::runsOn(feed, "1"));
}

} // namespace
} // namespace bramlo
