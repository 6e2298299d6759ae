/*
 * Tests PosixZoneRule, the daylight-saving rule strings found at the end of zone files, and
 * ZoneRules, which parses a whole zone file. The expected offsets are in seconds east of UTC, the
 * opposite sign to the rule text. Transitions listed in a file are followed up to the last one,
 * and after that the footer rule takes over. Truncated or inconsistent files are refused. Zone
 * files are built in memory from ZoneFileContents, or read from the system zone folder.
 */
#include "Support/ZoneRules.h"

#include "TestSupport/Dates.h"
#include "TestSupport/ZoneFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace bramlo {
namespace {

using testing::utc;
using testing::zoneFile;
using testing::zoneFileWithFooter;

// The rule APIs take whole Unix seconds, so each Date is cut to an integer here.
std::int64_t unix(Date date) { return static_cast<std::int64_t>(date.unixSeconds()); }

TEST(PosixZoneRule, ReadsTheFormsZoneFilesUse) {
    struct Case {
        const char* text;
        int standard;
        int daylight;
        bool dst;
    };
    for (const Case& c : {
             // The rule text counts hours west of UTC, so "EST5" becomes -18000 and "<+0330>-3:30"
             // becomes 12600, which is 3.5 × 3600.
             Case{"UTC0", 0, 0, false},
             Case{"<+0330>-3:30", 12600, 12600, false},
             Case{"<-03>3", -10800, -10800, false},
             Case{"EST5EDT,M3.2.0,M11.1.0", -18000, -14400, true}, // DST offset defaults to an hour on
             Case{"EST+5EDT,M3.2.0/2:00:00,M11.1.0/2:00:00", -18000, -14400, true},
             Case{"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -7200, -3600, true}, // negative transition time
             Case{"IST-2IDT,M3.4.4/26,M10.5.0", 7200, 10800, true},       // past midnight
             Case{"IST-1GMT0,M10.5.0,M3.5.0/1", 3600, 0, true},           // DST below standard
             Case{"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 37800, 39600, true},
             Case{"XXX3YYY,J1/0,J365/167", -10800, -7200, true},
             Case{"AAA-10:30:15BBB-11:30:15,59,300/-167", 37815, 41415, true},
         }) {
        // parse returns an empty result on refusal, which the ASSERT turns into a stop for that
        // case.
        const auto rule = PosixZoneRule::parse(c.text);
        ASSERT_TRUE(rule) << c.text;
        EXPECT_EQ(rule->standardOffset(), c.standard) << c.text;
        EXPECT_EQ(rule->daylightOffset(), c.daylight) << c.text;
        EXPECT_EQ(rule->observesDaylightSaving(), c.dst) << c.text;
    }
}

TEST(PosixZoneRule, RefusesIncompleteOrOutOfRangeRules) {
    // The limits these cases probe: an offset of 25 hours is refused, and so is a minute field of
    // 60 and a daylight name with no rules. J days run 1 to 365 and plain days 0 to 365. A
    // transition time of 168 hours is refused, while -167 is accepted in the previous test.
    // Anything trailing the rule is refused too.
    for (const char* text : {"", "5", "<AB5", "<>5", "EST25", "EST5:60", "EST5 EDT", "EST5EDT", "EST5EDT,M3.2.0",
                             "EST5EDT,M3.2.0,", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                             "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,J0,J365", "EST5EDT,0,366", "EST5EDT,M3.2.0/168,M11.1.0",
                             "EST5EDT,M3.2.0,M11.1.0,", "EST5EDT,M3.2.0,M11.1.0x", "EST5EDT25,M3.2.0,M11.1.0"}) {
        EXPECT_FALSE(PosixZoneRule::parse(text)) << '"' << text << '"';
    }
}

// Python's zoneinfo reads this form a day early, so these were worked out by hand:
// day 0 is 1 January and 29 February counts.
TEST(PosixZoneRule, ZeroBasedDaysCountTheLeapDay) {
    // Standard time is -3 and daylight time -2. In 2023, day 59 counts past 31 + 28 days to 1
    // March, and 02:00 at -03 is 05:00Z. Day 299 is 27 October, and 02:00 at -02 is 04:00Z. In
    // 2024 the leap day shifts both by one, to 29 February and 26 October.
    const auto rule = PosixZoneRule::parse("XXX3YYY,59/2,299/2");
    ASSERT_TRUE(rule);
    const ZonePeriod summer2023 = rule->periodAt(unix(utc(2023, 6, 1)));
    EXPECT_EQ(summer2023.begin, unix(utc(2023, 3, 1, 5))); // 02:00 at -03
    EXPECT_EQ(summer2023.end, unix(utc(2023, 10, 27, 4))); // 02:00 at -02
    EXPECT_EQ(summer2023.offset, -7200);
    const ZonePeriod summer2024 = rule->periodAt(unix(utc(2024, 6, 1)));
    EXPECT_EQ(summer2024.begin, unix(utc(2024, 2, 29, 5)));
    EXPECT_EQ(summer2024.end, unix(utc(2024, 10, 26, 4)));

    // From day 0 at 00:00 local, which is 03:00Z, to day 365, which in the leap year 2024 is 31
    // December; 00:00 at -02 there is 02:00Z.
    const auto wholeYear = PosixZoneRule::parse("XXX3YYY,0/0,365/0");
    const ZonePeriod leap = wholeYear->periodAt(unix(utc(2024, 6, 1)));
    EXPECT_EQ(leap.begin, unix(utc(2024, 1, 1, 3)));
    EXPECT_EQ(leap.end, unix(utc(2024, 12, 31, 2)));
}

TEST(ZoneRules, FollowsTheFooterAfterTheLastListedTransition) {
    // Listed: daylight saving in 2037 only; the footer carries on from there.
    testing::ZoneFileContents contents;
    // Transitions pair a Unix second with an index into typeOffsets: type 0 is -18000 and type 1
    // is -14400.
    contents.typeOffsets = {-18000, -14400};
    contents.transitions = {{unix(utc(2037, 3, 8, 7)), 1}, {unix(utc(2037, 11, 1, 6)), 0}};
    contents.footer = "EST5EDT,M3.2.0,M11.1.0";
    const auto rules = ZoneRules::parse(zoneFile(contents));
    ASSERT_TRUE(rules);
    // One second before the first listed transition, the offset is still -18000.
    EXPECT_EQ(rules->offsetAt(unix(utc(2037, 3, 8, 7)) - 1), -18000);
    EXPECT_EQ(rules->offsetAt(unix(utc(2037, 7, 1))), -14400);
    EXPECT_EQ(rules->offsetAt(unix(utc(2037, 12, 1))), -18000);
    // 2038 has no listed transitions, so the footer decides. The second Sunday of March is the
    // 14th, and 02:00 EST is 07:00Z. The first Sunday of November is the 7th, and 02:00 EDT is
    // 06:00Z.
    EXPECT_EQ(rules->offsetAt(unix(utc(2038, 7, 1))), -14400);
    const ZonePeriod summer = rules->periodAt(unix(utc(2038, 7, 1)));
    EXPECT_EQ(summer.begin, unix(utc(2038, 3, 14, 7)));
    EXPECT_EQ(summer.end, unix(utc(2038, 11, 7, 6)));

    // A version 1 file has no footer: its last offset holds for good.
    contents.footer.reset();
    const auto old = ZoneRules::parse(zoneFile(contents));
    ASSERT_TRUE(old);
    // Without a footer, the offset of the last transition (type 0) holds after it, and -18000 is
    // also read long before the first one.
    EXPECT_EQ(old->offsetAt(unix(utc(2038, 7, 1))), -18000);
    EXPECT_EQ(old->offsetAt(unix(utc(1900, 7, 1))), -18000);
}

TEST(ZoneRules, ReadsTheSystemFileAndRefusesDamagedOnes) {
    std::ifstream file("/usr/share/zoneinfo/America/New_York", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file of 100 bytes or fewer means the system zone file is missing or unusable, so the rest
    // of the test is skipped.
    ASSERT_GT(bytes.size(), 100u);
    const auto rules = ZoneRules::parse(bytes);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->offsetAt(unix(utc(2038, 7, 1))), -14400);
    EXPECT_EQ(rules->offsetAt(unix(utc(2999, 1, 1))), -18000);
    // Either side of 2200, where the changes listed on load give way to working them out.
    EXPECT_EQ(rules->offsetAt(unix(utc(2199, 7, 1, 12))), -14400);
    EXPECT_EQ(rules->offsetAt(unix(utc(2200, 1, 1, 12))), -18000);
    EXPECT_EQ(rules->offsetAt(unix(utc(2200, 7, 1, 12))), -14400);
    EXPECT_EQ(rules->offsetAt(unix(utc(2201, 1, 1, 12))), -18000);
    // instantOf takes wall-clock seconds written as if they were UTC. 01:30 repeats on 3 November
    // 2199, and the earlier reading, at EDT, is 05:30Z.
    EXPECT_EQ(rules->instantOf(unix(utc(2199, 11, 3, 1, 30))).instant, unix(utc(2199, 11, 3, 5, 30))); // repeated
    const auto skipped = rules->instantOf(unix(utc(2200, 3, 9, 2, 30)));
    // 02:30 on 9 March 2200 is skipped. It is taken at the old offset, -5 (07:30Z, 03:30 EDT), and
    // the clock jumped at 02:00 EST, which is 07:00Z.
    EXPECT_EQ(skipped.instant, unix(utc(2200, 3, 9, 7, 30)));
    EXPECT_TRUE(skipped.skipped);
    EXPECT_EQ(skipped.jump, unix(utc(2200, 3, 9, 7)));
    EXPECT_TRUE(ZoneRules::fromFile("/usr/share/zoneinfo/America/New_York"));
    EXPECT_FALSE(ZoneRules::fromFile("/usr/share/zoneinfo/No/Such_Zone"));
    EXPECT_FALSE(ZoneRules::fromFile("/usr/share/zoneinfo/zone.tab"));

    // Every truncation is refused, even one missing just the final byte.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{4}, std::size_t{44}, std::size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(ZoneRules::parse(bytes.substr(0, length))) << "cut at " << length;
    }
    // The file's leading magic with junk after it is refused.
    EXPECT_FALSE(ZoneRules::parse("TZif2" + bytes.substr(5, 10) + "hello"));

    testing::ZoneFileContents contents;
    contents.typeOffsets = {0, 3600};
    // The empty footer is accepted as having no rule, and it is the baseline that each refused
    // case below damages in one way.
    contents.footer = "";
    EXPECT_TRUE(ZoneRules::parse(zoneFile(contents))); // an empty footer: no rule
    // Copies the valid contents, applies one change, and returns true when parse refuses the
    // result.
    const auto refused = [&](auto change) {
        testing::ZoneFileContents damaged = contents;
        change(damaged);
        return !ZoneRules::parse(zoneFile(damaged));
    };
    EXPECT_TRUE(refused([](auto& c) { c.leapSeconds = 2; }));
    EXPECT_TRUE(refused([](auto& c) { c.transitions = {{100, 2}}; }));           // no type 2
    EXPECT_TRUE(refused([](auto& c) { c.transitions = {{200, 1}, {100, 0}}; })); // out of order
    EXPECT_TRUE(refused([](auto& c) { c.transitions = {{100, 1}, {100, 0}}; }));
    // 100000 seconds is past 26 hours, which is 93600.
    EXPECT_TRUE(refused([](auto& c) { c.typeOffsets = {0, 100000}; })); // beyond 26 hours
    // A rule with a daylight name but no transition dates is refused here as well as in
    // PosixZoneRule::parse.
    EXPECT_TRUE(refused([](auto& c) { c.footer = "EST5EDT"; }));        // DST with no rules
}

} // namespace
} // namespace bramlo
