/*
 * Tests how zones are named and resolved. TimeZone::named accepts only real zone-file names and
 * keeps the spelling it was given, and secondsFromUTC follows each zone's daylight-saving rules.
 * SystemZone::resolve tries the TZ value, then the localtime path (a link or a copy named by a
 * sibling timezone file), then UTC. SystemZone::current caches its answer until refresh is called.
 */
#include "Support/TimeZone.h"

#include "Support/Date.h"
#include "TestSupport/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bramlo {
namespace {

namespace fs = std::filesystem;

TEST(TimeZone, KnownNamesOnlyAndTheNameIsKeptAsGiven) {
    EXPECT_TRUE(TimeZone::named("America/Los_Angeles"));
    EXPECT_TRUE(TimeZone::named("Asia/Calcutta")); // an old alias still works
    // The alias is reported as given, not as its current name Asia/Kolkata.
    EXPECT_EQ(TimeZone::named("Asia/Calcutta")->identifier(), "Asia/Calcutta");
    // Only names of zone files: no paths out of the zone folder, no other renditions, no other files.
    for (const char* name : {"", "Mars/Olympus", "america/los_angeles", "PST8PDT_not", "../zoneinfo/UTC",
                             "/usr/share/zoneinfo/UTC", "Europe//Berlin", "Europe/Berlin/", "./UTC",
                             "posix/Europe/Berlin", "right/UTC", "zone.tab", "tzdata.zi", "Europe/Ber lin"}) {
        // named returns something testable as a bool, and it is false for each of these.
        EXPECT_FALSE(TimeZone::named(name)) << name;
    }
}

TEST(TimeZone, OffsetsFollowTheRules) {
    const Date winter = Date::fromUnixSeconds(1767225600); // 2026-01-01T00:00Z
    const Date summer = Date::fromUnixSeconds(1782864000); // 2026-07-01T00:00Z
    EXPECT_EQ(TimeZone::named("America/Los_Angeles")->secondsFromUTC(winter), -8 * 3600);
    EXPECT_EQ(TimeZone::named("America/Los_Angeles")->secondsFromUTC(summer), -7 * 3600);
    EXPECT_EQ(TimeZone::named("Asia/Kolkata")->secondsFromUTC(summer), 5 * 3600 + 1800);
    // Lord Howe keeps daylight saving in the southern summer, so January is +11:00 and July
    // +10:30, a change of only half an hour.
    EXPECT_EQ(TimeZone::named("Australia/Lord_Howe")->secondsFromUTC(winter), 11 * 3600);
    EXPECT_EQ(TimeZone::named("Australia/Lord_Howe")->secondsFromUTC(summer), 10 * 3600 + 1800);
    // An absurdly distant date gives an offset of 0 instead of failing.
    EXPECT_EQ(TimeZone::named("Asia/Kolkata")->secondsFromUTC(Date::fromReferenceSeconds(1e300)), 0);
}

TEST(TimeZone, UnknownNamesFallBackToTheSystemZone) {
    // An unknown name falls back to whatever the current system zone is.
    EXPECT_EQ(zoneOrCurrent("Nowhere/Special"), SystemZone::current());
    EXPECT_EQ(zoneOrCurrent("Europe/Paris").identifier(), "Europe/Paris");
}

class SystemZoneResolution : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time apart.
        dir = fs::temp_directory_path() / ("bramlo-zone-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SystemZoneResolution, TzVariableThenLocaltimeThenUtc) {
    const fs::path link = dir / "localtime";
    // Only the link's target path is used to name the zone; resolve is handed this link in place
    // of the system's localtime path.
    fs::create_symlink("/usr/share/zoneinfo/Europe/Berlin", link);
    EXPECT_EQ(SystemZone::resolve("Asia/Tokyo", link).identifier(), "Asia/Tokyo");
    // A TZ value with a leading colon names the same zone.
    EXPECT_EQ(SystemZone::resolve(":Asia/Tokyo", link).identifier(), "Asia/Tokyo");
    // A full path into the zone folder, even through its posix subfolder, reduces to the bare zone
    // name.
    EXPECT_EQ(SystemZone::resolve("/usr/share/zoneinfo/posix/Asia/Tokyo", link).identifier(), "Asia/Tokyo");
    EXPECT_EQ(SystemZone::resolve(nullptr, link).identifier(), "Europe/Berlin");
    EXPECT_EQ(SystemZone::resolve("", link).identifier(), "Europe/Berlin");
    // An unknown TZ value falls through to the localtime link rather than to UTC.
    EXPECT_EQ(SystemZone::resolve("Not/AZone", link).identifier(), "Europe/Berlin");
    // With no TZ value and no localtime file, the result is UTC.
    EXPECT_EQ(SystemZone::resolve(nullptr, (dir / "missing").string()).identifier(), "UTC");
}

TEST_F(SystemZoneResolution, CopiedLocaltimeIsNamedByTheTimezoneFile) {
    // Here localtime is a plain file rather than a link, so the zone is named by the timezone file
    // beside it, without its trailing newline.
    std::ofstream(dir / "localtime") << "TZif";
    std::ofstream(dir / "timezone") << "America/Sao_Paulo\n";
    EXPECT_EQ(SystemZone::resolve(nullptr, (dir / "localtime").string()).identifier(), "America/Sao_Paulo");
}

TEST(SystemZone, RefreshPicksUpAChangedTzVariable) {
    const testing::ScopedTimeZone zone("Pacific/Auckland");
    EXPECT_EQ(SystemZone::current().identifier(), "Pacific/Auckland");
    ::setenv("TZ", "Africa/Nairobi", 1);                               // by hand: no refresh yet
    EXPECT_EQ(SystemZone::current().identifier(), "Pacific/Auckland"); // cached until refreshed
    // refresh rereads TZ, and the next current() reports the new zone.
    SystemZone::refresh();
    EXPECT_EQ(SystemZone::current().identifier(), "Africa/Nairobi");
}

} // namespace
} // namespace bramlo
