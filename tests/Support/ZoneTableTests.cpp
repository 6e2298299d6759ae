// Offsets and wall-clock readings in many zones for 2036-2100, and in made-up
// footer rules, against a table made by Python's zoneinfo from the same system
// zone files (tools/zonetable/make-zone-table.py).

#include "Support/ZoneRules.h"
#include "Support/ZonedCalendar.h"

#include "TestSupport/ZoneFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace bramlo {
namespace {

// A wall-clock reading, taken from the table's text or from ZonedCalendar components, so the two
// can be compared field by field.
struct Reading {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Fixed layout YYYYMMDDTHHMMSS: the fields start at 0, 4, 6, 9, 11 and 13, skipping the T at 8.
// For example 20380314T023000 gives 2038, 3, 14, 2, 30, 0. stoi throws on a field that holds no
// digits.
Reading readingFrom(const std::string& text) { // 20380314T023000
    const auto field = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    return {field(0, 4), field(4, 2), field(6, 2), field(9, 2), field(11, 2), field(13, 2)};
}

// An instant row: the offset and the wall-clock reading at an instant.
struct InstantRow {
    // Unix seconds, the offset in seconds east of UTC, and the reading in the layout readingFrom
    // expects.
    std::int64_t instant = 0;
    int offset = 0;
    std::string local;
};

// A wall-clock row: the instant a reading names, and where the clock jumped if it was skipped.
struct WallRow {
    std::string local;
    std::int64_t instant = 0;
    // Present only when the reading was skipped: the instant at which the clock jumped.
    std::optional<std::int64_t> jump;
};

struct Section {
    // name is everything after the kind word and one space, so it keeps any spaces inside a rule
    // string.
    std::string kind; // "zone" or "rule"
    std::string name;
    std::vector<InstantRow> instants;
    std::vector<WallRow> walls;
};

struct Table {
    std::string tzdataVersion;
    std::vector<Section> sections;
};

// Reads the table named by BRAMLO_ZONE_TABLE. Blank lines and lines starting with # are skipped. A
// "tzdata" line sets the version, "zone" and "rule" lines open a section, and "i" and "w" rows go
// into the most recently opened section. Other kinds are ignored, and an unreadable file throws
// runtime_error.
Table readTable() {
    std::ifstream file(BRAMLO_ZONE_TABLE);
    if (!file) throw std::runtime_error("can't read " BRAMLO_ZONE_TABLE);
    Table table;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "tzdata") {
            in >> table.tzdataVersion;
        } else if (kind == "zone" || kind == "rule") {
            table.sections.push_back({kind, line.substr(kind.size() + 1), {}, {}});
        } else if (kind == "i") {
            InstantRow row;
            in >> row.instant >> row.offset >> row.local;
            table.sections.back().instants.push_back(row);
        } else if (kind == "w") {
            WallRow row;
            std::int64_t jump = 0;
            in >> row.local >> row.instant;
            // The jump is a third, optional field; when it is absent the extraction fails and jump
            // stays empty.
            if (in >> jump) row.jump = jump;
            table.sections.back().walls.push_back(row);
        }
    }
    return table;
}

// Takes the third whitespace-separated word of the system's tzdata.zi as its version; the result
// is empty if the file can't be read.
std::string systemTzdataVersion() {
    std::ifstream file("/usr/share/zoneinfo/tzdata.zi");
    std::string hash, word, version;
    file >> hash >> word >> version;
    return version;
}

const Table& table() {
    // Loaded once, on first use, and shared by every test in this file.
    static const Table loaded = readTable();
    return loaded;
}

// Mismatches are gathered so one run shows how far a fault reaches, not just its first row.
class Mismatches {
public:
    // Every mismatch is counted, but only the first 25 are kept as text.
    void add(const std::string& what) {
        if (count_++ < 25) text_ += what + "\n";
    }
    void expectNone() const {
        if (count_ == 0) return;
        std::string hint;
        // The version hint is added only when the table's tzdata version differs from the
        // system's.
        if (table().tzdataVersion != systemTzdataVersion()) {
            hint = "The table was made from tzdata " + table().tzdataVersion + " but the system has " +
                   systemTzdataVersion() + ": if a zone's rules changed, run tools/zonetable/make-zone-table.py.\n";
        }
        ADD_FAILURE() << count_ << " rows differ from zoneinfo, first ones:\n" << text_ << hint;
    }

private:
    int count_ = 0;
    std::string text_;
};

// Converts through double because Date::fromUnixSeconds takes one.
Date dateOf(std::int64_t unix) { return Date::fromUnixSeconds(static_cast<double>(unix)); }

TEST(ZoneTable, CoversEveryZoneAndRuleOfTheScript) {
    int zones = 0;
    int rules = 0;
    for (const Section& section : table().sections) {
        (section.kind == "zone" ? zones : rules) += 1;
        EXPECT_GE(section.instants.size(), 24u) << section.name; // two a year at least
    }
    EXPECT_GE(zones, 20);
    EXPECT_GE(rules, 7);
}

TEST(ZoneTable, ZonedCalendarAgreesWithZoneinfoThrough2100) {
    Mismatches mismatches;
    for (const Section& section : table().sections) {
        if (section.kind != "zone") continue;
        // ASSERT stops the whole test at the first zone name TimeZone::named doesn't know.
        const auto zone = TimeZone::named(section.name);
        ASSERT_TRUE(zone) << section.name;
        const ZonedCalendar calendar(*zone);
        for (const InstantRow& row : section.instants) {
            const Date instant = dateOf(row.instant);
            const Reading want = readingFrom(row.local);
            const DateComponents got = calendar.components(instant);
            const Reading have{got.year, got.month, got.day, got.hour, got.minute, got.second};
            // The offset and the full reading must both match for the row to pass.
            const long offset = zone->secondsFromUTC(instant);
            if (offset != row.offset ||
                std::tie(have.year, have.month, have.day, have.hour, have.minute, have.second) !=
                    std::tie(want.year, want.month, want.day, want.hour, want.minute, want.second)) {
                mismatches.add(section.name + " at " + std::to_string(row.instant) + ": offset " +
                               std::to_string(offset) + ", want " + std::to_string(row.offset) + " (" + row.local +
                               ")");
            }
        }
        for (const WallRow& row : section.walls) {
            const Reading r = readingFrom(row.local);
            // Rebuilding the reading must give the row's instant, which is the table's choice for
            // skipped and repeated readings.
            const auto date = calendar.date(r.year, r.month, r.day, r.hour, r.minute, r.second);
            if (!date || *date != dateOf(row.instant)) {
                mismatches.add(section.name + " date(" + row.local +
                               ") = " + (date ? std::to_string(date->unixSeconds()) : "nothing") + ", want " +
                               std::to_string(row.instant));
            }
            // Setting a time of day lands a skipped reading on the jump itself.
            const auto noon = calendar.date(r.year, r.month, r.day, 12);
            // The same reading, reached by setting the time on that day's noon, must land on the
            // jump when it was skipped and on the instant otherwise.
            const auto set = noon ? calendar.settingHour(*noon, r.hour, r.minute, r.second) : std::nullopt;
            const std::int64_t wantSet = row.jump.value_or(row.instant);
            if (!set || *set != dateOf(wantSet)) {
                mismatches.add(section.name + " settingHour(" + row.local +
                               ") = " + (set ? std::to_string(set->unixSeconds()) : "nothing") + ", want " +
                               std::to_string(wantSet));
            }
            // Midnight readings also check startOfDay, which must give the same instant, including
            // the jump when midnight itself was skipped.
            if (r.hour == 0 && r.minute == 0 && r.second == 0) {
                const auto start = noon ? calendar.startOfDay(*noon) : std::nullopt;
                if (!start || *start != dateOf(wantSet)) {
                    mismatches.add(section.name + " startOfDay(" + row.local + ") wrong");
                }
            }
        }
    }
    mismatches.expectNone();
}

TEST(ZoneTable, MadeUpFooterRulesAgreeWithZoneinfo) {
    Mismatches mismatches;
    for (const Section& section : table().sections) {
        if (section.kind != "rule") continue;
        // Each made-up rule is wrapped by zoneFileWithFooter into a zone file, and ZoneRules then
        // reads it through the footer.
        const auto rules = ZoneRules::parse(testing::zoneFileWithFooter(section.name));
        ASSERT_TRUE(rules) << section.name;
        for (const InstantRow& row : section.instants) {
            const int offset = rules->offsetAt(row.instant);
            if (offset != row.offset) {
                mismatches.add(section.name + " at " + std::to_string(row.instant) + ": offset " +
                               std::to_string(offset) + ", want " + std::to_string(row.offset));
            }
        }
        for (const WallRow& row : section.walls) {
            const Reading r = readingFrom(row.local);
            // The reading as seconds on the wall clock: the instant it would be in UTC.
            const auto wall = ZonedCalendar(TimeZone::utc()).date(r.year, r.month, r.day, r.hour, r.minute, r.second);
            const auto found = rules->instantOf(static_cast<std::int64_t>(wall->unixSeconds()));
            // The skipped flag must match whether the row has a jump, and the jump is compared
            // only when there is one.
            if (found.instant != row.instant || found.skipped != row.jump.has_value() ||
                (row.jump && found.jump != *row.jump)) {
                mismatches.add(section.name + " instantOf(" + row.local + ") = " + std::to_string(found.instant) +
                               ", want " + std::to_string(row.instant));
            }
        }
    }
    mismatches.expectNone();
}

} // namespace
} // namespace bramlo
