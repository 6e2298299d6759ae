/*
 * Pins down the exact text the pretty JSON writer produces and the store encoding built on it.
 * General Json::Value trees go through prettyPrinted, and the output is compared byte for byte
 * with expected text or parsed back to the same value. PrettyJsonWriter is also driven directly to
 * check its key-order rule. The last group checks that encodeStoreContents and
 * encodeStoreContentsInParts, which write reminders straight into text, produce exactly what
 * prettyPrinted makes from the equivalent tree for any thread count. It also checks that a bad
 * reminder anywhere makes the whole encoding throw CodingError.
 */
#include "Persistence/PrettyJson.h"
#include "Persistence/StoreContents.h"
#include "Reminders/ReminderJson.h"
#include "Todos/TodoJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace bramlo {
namespace {

// Keys come out in ascending byte order, so "Mid" precedes "alpha" because uppercase sorts before
// lowercase. Members use " : ", and each nesting level indents two more spaces. An empty array is
// an opening bracket, a blank line and the closing bracket on its own line, and no newline follows
// the final brace.
TEST(PrettyJson, LaysOutLikeTheMacDataFile) {
    const auto document = Json::Value::parse(R"({"zeta": [1, {"b": true, "a": null}], "alpha": [], "Mid": "x"})");
    EXPECT_EQ(prettyPrinted(document), "{\n"
                                       "  \"Mid\" : \"x\",\n"
                                       "  \"alpha\" : [\n"
                                       "\n"
                                       "  ],\n"
                                       "  \"zeta\" : [\n"
                                       "    1,\n"
                                       "    {\n"
                                       "      \"a\" : null,\n"
                                       "      \"b\" : true\n"
                                       "    }\n"
                                       "  ]\n"
                                       "}");
}

TEST(PrettyJson, WriterKeepsKeysInAscendingOrder) {
    PrettyJsonWriter writer;
    writer.beginObject();
    writer.member("todos");
    writer.value(Json::Value::array());
    EXPECT_THROW(writer.member("reminders"), std::logic_error);
    EXPECT_THROW(writer.member("todos"), std::logic_error);
}

TEST(PrettyJson, EscapesQuotesBackslashesSlashesAndControlsAndKeepsOtherText) {
    // The NUL is appended as a separate char because inside a string literal it would end the
    // std::string construction early.
    const std::string text = std::string("a\"b\\c/d\b\f\n\r\t") + '\0' + "\x01\x1f\x7f caf\xC3\xA9 \xF0\x9F\x8D\xB5";
    const std::string written = prettyPrinted(Json::Value(text));
    EXPECT_EQ(written, "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u0000\\u0001\\u001f\x7f caf\xC3\xA9 \xF0\x9F\x8D\xB5\"");
    // Parsing the output back must give the original bytes, embedded NUL included.
    EXPECT_EQ(Json::Value::parse(written).get<std::string>(), text);
}

TEST(PrettyJson, WritesNumbersInShortestRoundTripFormWithoutTrailingPointZero) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole doubles drop ".0". The exponent form, with a sign and at least two exponent digits,
    // starts at 1e-05 on the small side and at 1e16 on the large. 2^53 is still written in full.
    const Case cases[] = {
        {792000000.0, "792000000"},
        {792000000.5, "792000000.5"},
        {792000000.123, "792000000.123"},
        {-31622400.0, "-31622400"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0, "0"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {9007199254740992.0, "9007199254740992"},
        {1e16, "1e+16"},
        {1.5e300, "1.5e+300"},
    };
    for (const Case& c : cases) EXPECT_EQ(prettyPrinted(Json::Value(c.value)), c.text) << c.text;
    // Integer values print as plain integers up to the int64 maximum, without passing through
    // double rounding.
    EXPECT_EQ(prettyPrinted(Json::Value(std::int64_t{-7})), "-7");
    EXPECT_EQ(prettyPrinted(Json::Value(std::numeric_limits<std::int64_t>::max())), "9223372036854775807");
}

TEST(PrettyJson, EveryFiniteDoubleReadsBackToTheSameBits) {
    // Random bit patterns reach subnormals, huge magnitudes and negatives. memcmp compares bits,
    // so even the sign of zero must survive the round trip.
    std::mt19937_64 random(20260312);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        // Even iterations are folded into ±2e9, positive when i%4==0 and negative when i%4==2.
        // Fractional values of the size real dates take are therefore tested as often as the
        // random extremes.
        if (i % 2 == 0) value = std::fmod(std::fabs(value), 2e9) * (i % 4 == 0 ? 1 : -1); // the range of real dates
        const double back = Json::Value::parse(prettyPrinted(Json::Value(value))).get<double>();
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << prettyPrinted(Json::Value(value));
    }
}

// Plain text is scanned several bytes at a time: a byte that needs escaping,
// or starts a multi-byte character, must be caught wherever it falls in a
// stretch of plain text, and text around it copied intact. Checked against
// the escapes written out one by one.
TEST(PrettyJson, EscapesAByteWhereverItFallsInPlainText) {
    // Each special byte or character paired with what must appear in the output; the two valid
    // multi-byte characters must come out unescaped.
    const std::vector<std::pair<std::string, std::string>> specials{
        {"\"", "\\\""}, {"\\", "\\\\"}, {"/", "\\/"}, {"\n", "\\n"}, {std::string(1, '\0'), "\\u0000"},
        {"\x1f", "\\u001f"}, {"\xC3\xA9", "\xC3\xA9"}, {"\xF0\x9F\x8D\xB5", "\xF0\x9F\x8D\xB5"}};
    // Holds no byte that needs escaping, so any slice of it must be copied verbatim.
    const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789 !#$%&'()*+,-.:;<=>?@[]^_`{|}~";
    for (const auto& [special, escaped] : specials) {
        for (std::size_t at = 0; at <= 24; ++at) {
            // The special goes at every offset from 0 to 24, followed by 0, 1, 7, 8, 9 or 17 plain
            // bytes. For example, at 5 with length 13 it follows "abcde" and precedes "fghijklm".
            for (std::size_t length : {at, at + 1, at + 7, at + 8, at + 9, at + 17}) {
                const std::string before = plain.substr(0, at);
                const std::string after = plain.substr(at, length - at);
                const std::string written = prettyPrinted(Json::Value(before + special + after));
                EXPECT_EQ(written, "\"" + before + escaped + after + "\"") << "at " << at << ", length " << length;
            }
        }
    }
    // The whole plain string with nothing special in it comes back unchanged.
    EXPECT_EQ(prettyPrinted(Json::Value(plain)), "\"" + plain + "\"");
    // An invalid byte after 13 plain bytes, with more plain text after it, must still be caught in
    // the middle of a run and reject the whole string.
    EXPECT_THROW(prettyPrinted(Json::Value(plain.substr(0, 13) + "\xFF" + plain)), CodingError);
}

// Validation covers both string values and object keys.
TEST(PrettyJson, RefusesTextThatIsNotUtf8AndNumbersThatAreNotFinite) {
    const char* damaged[] = {
        "\x80",             // a continuation byte alone
        "\xC3",             // a sequence cut short
        "\xC0\xAF",         // an overlong "/"
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
    };
    // Each damaged sequence follows valid text ("ok " or "key"), so it must be caught partway into
    // a string, not only at its start.
    for (const char* bytes : damaged) {
        EXPECT_THROW(prettyPrinted(Json::Value(std::string("ok ") + bytes)), CodingError);
        EXPECT_THROW(prettyPrinted(Json::Value::object({{std::string("key") + bytes, 1}})), CodingError);
    }
    // NaN and infinities have no JSON form, so the writer throws CodingError rather than emit
    // anything for them.
    EXPECT_THROW(prettyPrinted(Json::Value(std::nan(""))), CodingError);
    EXPECT_THROW(prettyPrinted(Json::Value(-std::numeric_limits<double>::infinity())), CodingError);
}

} // namespace
} // namespace bramlo

namespace bramlo {
namespace {

// The data file writes reminders straight into the text; it must come out
// exactly as the general writer makes it from each reminder's JSON tree.
TEST(PrettyJson, RemindersAreWrittenAsTheirJsonTreesWouldBe) {
    std::vector<Reminder> reminders;
    const Date due = Date::fromReferenceSeconds(802'000'000.125);
    for (int i = 0; i < 32; ++i) {
        // Even indices get a title with a quote, slash, backslash, tab, a control byte and
        // multi-byte characters. The time zone, the repeat rule (cycling through five entries of
        // allCases) and the flag also vary with the index.
        Reminder r(Uuid::random(), i % 2 ? "Plain" : "Quotes \" / back\\slash\ttab \u00e9\U0001F600 \x01",
                   std::nullopt, due + i * 0.1, *TimeZone::named(i % 3 ? "Europe/Berlin" : "UTC"),
                   allCases<RepeatRule>[static_cast<std::size_t>(i % 5)], i % 3 == 0, due - 7.5 * i);
        // Every combination of the optional fields, and dates whole and fractional, tiny and large.
        if (i & 1) r.note = i % 4 == 1 ? std::string() : std::string("a note\nwith a line");
        // Indices 2, 14 and 26 snooze until the tiny 0.00001, which is written in exponent form;
        // the other indices with bit 2 set use a large whole value.
        if (i & 2) r.snoozedUntil = Date::fromReferenceSeconds(i % 6 == 2 ? 0.00001 : 900'000'000);
        // A hugely negative date exercises the exponent form with a minus sign.
        if (i & 4) r.completedAt = Date::fromReferenceSeconds(-1.0e16);
        if (i & 8) r.lastPresentedAt = due + 1e-3;
        if (i & 16) r.anchorDate = Date::fromReferenceSeconds(0);
        reminders.push_back(r);
    }
    StoreContents contents;
    contents.version = 3;
    contents.reminders = reminders;
    Json::Value document = Json::Value::object();
    document["version"] = contents.version;
    document["reminders"] = Json::Value::array();
    for (const Reminder& r : reminders) document["reminders"].push_back(toJson(r));
    document["todos"] = Json::Value::array();
    EXPECT_EQ(encodeStoreContents(contents), prettyPrinted(document));
    // Decoding the encoded text must give back equal contents, so nothing the direct writer emits
    // is lost or altered.
    EXPECT_EQ(decodeStoreContents(encodeStoreContents(contents)), contents);
}

// A large file is encoded in runs of reminders on several threads; joined,
// the pieces must be the document the general writer makes from the whole
// tree, whatever the split, down to runs of one reminder or none at all.
TEST(PrettyJson, TheFileEncodedInPartsIsTheWholeDocument) {
    const Date due = Date::fromReferenceSeconds(802'000'000.5);
    // Reminder counts include none and one. With up to 64 threads, many runs hold one reminder or
    // none.
    for (const std::size_t count : {0, 1, 2, 7, 40}) {
        StoreContents contents;
        for (std::size_t i = 0; i < count; ++i) {
            Reminder r(Uuid::random(), "Reminder \"" + std::to_string(i) + "\" / caf\u00e9", std::nullopt, due + i,
                       TimeZone::utc(), allCases<RepeatRule>[i % 5], i % 2 == 0, due - 60.0 * i);
            if (i % 3 == 0) r.note = "note " + std::to_string(i);
            contents.reminders.push_back(r);
        }
        contents.todos.push_back(Todo(Uuid::random(), "Buy milk", false, std::nullopt, std::nullopt, 0, due));
        Json::Value document = Json::Value::object();
        document["version"] = contents.version;
        document["reminders"] = Json::Value::array();
        for (const Reminder& r : contents.reminders) document["reminders"].push_back(toJson(r));
        document["todos"] = Json::Value::array();
        for (const Todo& t : contents.todos) document["todos"].push_back(toJson(t));
        const std::string whole = prettyPrinted(document);

        for (const std::size_t threads : {0, 1, 2, 3, 8, 64}) {
            std::string joined;
            // Zero threads is asked for as well. Joining the parts in the order returned must
            // reproduce the whole text exactly.
            for (const std::string& part : encodeStoreContentsInParts(contents, threads)) joined += part;
            EXPECT_EQ(joined, whole) << count << " reminders on " << threads << " threads";
        }
        // The single-call encoder must agree with the same text.
        EXPECT_EQ(encodeStoreContents(contents), whole) << count << " reminders";
    }
}

// A reminder that can't be written fails the whole encoding, also when the
// thread that met it is not the caller's.
TEST(PrettyJson, AFailureInAnyPartFailsTheEncoding) {
    StoreContents contents;
    const Date due = Date::fromReferenceSeconds(802'000'000);
    for (int i = 0; i < 12; ++i)
        contents.reminders.emplace_back(Uuid::random(), "Fine", std::nullopt, due, TimeZone::utc(), RepeatRule::none,
                                        false, due);
    // The broken reminder sits first, in the middle and last of twelve split over four threads.
    // Whichever part meets it, the CodingError must reach the caller.
    for (const std::size_t broken : {std::size_t(0), std::size_t(5), std::size_t(11)}) {
        StoreContents damaged = contents;
        damaged.reminders[broken].title = "not UTF-8 \xFF";
        EXPECT_THROW(encodeStoreContentsInParts(damaged, 4), CodingError) << broken;
    }
}

} // namespace
} // namespace bramlo
