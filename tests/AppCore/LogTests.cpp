/*
 * Checks the log message formatter and the loggers built on it. formatLogMessage expands
 * printf-like specifiers from a list of LogArgument values: integers under any length modifier, a
 * %{bool}d form, and strings printed only under %{public}s, with <private> for other strings and
 * <?> for a missing or mismatched argument. A logger first asks its sink whether the level is
 * enabled, and only then formats and passes category, level and text. The stream sink writes one
 * prefixed line per message and is what the loggers use when there is no journal.
 */
#include "AppCore/Log.h"

#include "TestSupport/RecordingLogSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

template <typename... Args>
std::string format(std::string_view text, const Args&... args) {
    // Wraps each argument in a LogArgument and hands the fixed-size array to formatLogMessage; an
    // empty pack gives a zero-length array.
    const std::array<LogArgument, sizeof...(Args)> arguments{LogArgument(args)...};
    return formatLogMessage(text, arguments);
}

TEST(LogFormatTest, TheProgramsMessages) {
    // A size_t and an int print under %ld just like a long, so the length modifier need not match
    // the argument's type.
    EXPECT_EQ(format("Launched: %ld reminders, %ld todos, waiting %ld", 3L, std::size_t{2}, 0),
              "Launched: 3 reminders, 2 todos, waiting 0");
    EXPECT_EQ(format("Due now: %ld reminder(s)", -1L), "Due now: -1 reminder(s)");
    EXPECT_EQ(format("System notification (passive: %{bool}d)", true), "System notification (passive: true)");
    EXPECT_EQ(format("System notification (passive: %{bool}d)", false), "System notification (passive: false)");
    EXPECT_EQ(format("Peek: %{public}s from %{public}s edge", std::string("reminder"), "right"),
              "Peek: reminder from right edge");
    EXPECT_EQ(format("Bramlo left; panel ordered out"), "Bramlo left; panel ordered out");
}

TEST(LogFormatTest, TextsThatAreNotMarkedPublicStayOutOfTheLog) {
    const std::string title = "Call the bank about the loan";
    // A plain %s hides the text just as %{private}s does; only the public marker lets it through.
    EXPECT_EQ(format("Due: %s", title), "Due: <private>");
    EXPECT_EQ(format("Due: %{private}s", title), "Due: <private>");
    EXPECT_EQ(format("Due: %{public}s", title), "Due: Call the bank about the loan");
}

TEST(LogFormatTest, OddFormatsAndArguments) {
    // %% prints one percent sign. A missing argument, a string under %ld and an int under
    // %{public}s each print <?> instead of failing.
    EXPECT_EQ(format("100%% sure, %d%%", 5), "100% sure, 5%");
    EXPECT_EQ(format("%ld and %ld", 1L), "1 and <?>");
    EXPECT_EQ(format("%ld", "text"), "<?>");
    EXPECT_EQ(format("%{public}s", 4), "<?>");
    // A bool under plain %d prints 1, and the int 2 under %{bool}d prints true.
    EXPECT_EQ(format("%d %{bool}d", true, 2), "1 true");
    // Unsupported specifiers such as %f, and a lone trailing percent sign, are copied as they
    // stand.
    EXPECT_EQ(format("%f stays %", 1), "%f stays %");
    EXPECT_EQ(format("%lld %llu %zu %u %i", 9'000'000'000LL, 1ULL, std::size_t{2}, 3U, 4), "9000000000 1 2 3 4");
}

TEST(LoggerTest, SendsTheCategoryLevelAndMessageToTheSink) {
    // Routes the loggers to a recording sink, whose lines read category, level and then the
    // formatted text.
    testing::ScopedLogRecording logs;
    Log::reminders().info("Due now: %ld reminder(s)", 2L);
    Log::app().error("Settings: %{public}s", "full");
    Log::peek().info("Bramlo left; panel ordered out");
    EXPECT_THAT(logs.sink->lines, ElementsAre("reminders info: Due now: 2 reminder(s)", "app error: Settings: full",
                                              "peek info: Bramlo left; panel ordered out"));
}

TEST(LoggerTest, NothingIsFormattedOrSentWhileTheLevelIsOff) {
    testing::ScopedLogRecording logs;
    logs.sink->enabled = false;
    Log::app().info("Launched: %ld reminders, %ld todos, waiting %ld", 1, 2, 3);
    Log::app().log(LogLevel::debug, "never");
    // Two queries, one per call, and no lines: the level check comes before formatting, both for
    // the info shortcut and for the explicit log call.
    EXPECT_EQ(logs.sink->enabledQueries, 2);
    EXPECT_THAT(logs.sink->lines, IsEmpty());
}

TEST(StreamLogSinkTest, WritesOneLinePerMessage) {
    // A temporary file receives the output so that the written bytes can be read back.
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    StreamLogSink sink(stream);
    // The stream sink passes info but not debug.
    EXPECT_TRUE(sink.isEnabled(LogLevel::info));
    EXPECT_FALSE(sink.isEnabled(LogLevel::debug));
    sink.write({"reminders", LogLevel::info, "Due now: 2 reminder(s)"});
    // The newline inside the message comes out as a space, so each message stays one line under
    // its bramlo[category] prefix.
    sink.write({"app", LogLevel::error, "two\nlines"});

    std::rewind(stream);
    std::string written;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) written.append(buffer, n);
    std::fclose(stream);
    EXPECT_EQ(written, "bramlo[reminders] info: Due now: 2 reminder(s)\nbramlo[app] error: two lines\n");
}

TEST(StreamLogSinkTest, IsTheFallbackWhereThereIsNoJournal) {
    // makeSystemLogSink picks the journal sink when a journal is available and the stream sink
    // otherwise; the test checks whichever branch this machine takes.
    const auto sink = makeSystemLogSink();
    if (JournalLogSink::journalIsAvailable()) {
        EXPECT_NE(dynamic_cast<JournalLogSink*>(sink.get()), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<StreamLogSink*>(sink.get()), nullptr);
    }
}

TEST(StreamLogSinkTest, TheLoggersWriteToStandardErrorWithoutAJournal) {
    if (JournalLogSink::journalIsAvailable()) GTEST_SKIP() << "this machine has a journal";
    // With a null sink set, the loggers' output reaches standard error through the stream format;
    // the previous sink is put back at the end.
    const auto previous = Log::setSink(nullptr);
    ::testing::internal::CaptureStderr();
    Log::reminders().info("System notification (passive: %{bool}d)", false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "bramlo[reminders] info: System notification (passive: false)\n");
    Log::setSink(previous);
}

} // namespace
} // namespace bramlo
