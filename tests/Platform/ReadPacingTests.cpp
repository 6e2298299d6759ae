// When a value kept by a bus-started service may be read again: never sooner
// than the least interval after the last read, and after reads that failed at
// doubling intervals up to the longest. Times are given, not waited for.
#include "Platform/linux/ReadPacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bramlo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ReadPacingTest, ReadsKeepTheLeastIntervalAndFailuresDoubleItUpToTheLongest) {
    ReadPacing pacing({.least = seconds(5), .longest = seconds(30)});
    const ReadPacing::Clock::time_point start{};
    EXPECT_EQ(pacing.wait(start), milliseconds(0)) << "the first read goes at once";

    enum class Step { send, answer, fail, ask };
    struct Case {
        Step step;
        milliseconds at;   // since start
        milliseconds wait; // for ask: the wait expected then
    };
    const std::vector<Case> cases{
        {Step::send, seconds(0), {}},
        {Step::answer, milliseconds(40), {}},
        {Step::ask, seconds(1), seconds(4)}, // the owner went a second after the read
        {Step::ask, milliseconds(4'999), milliseconds(1)},
        {Step::ask, seconds(5), milliseconds(0)},
        {Step::send, seconds(6), {}},
        {Step::fail, seconds(6), {}},
        {Step::ask, seconds(6), seconds(5)}, // one failure: the least interval still
        {Step::send, seconds(11), {}},
        {Step::fail, seconds(11), {}},
        {Step::ask, seconds(11), seconds(10)},
        {Step::send, seconds(21), {}},
        {Step::fail, seconds(21), {}},
        {Step::ask, seconds(21), seconds(20)},
        {Step::send, seconds(41), {}},
        {Step::fail, seconds(41), {}},
        {Step::ask, seconds(41), seconds(30)}, // no longer than the longest
        {Step::send, seconds(71), {}},
        {Step::fail, seconds(71), {}},
        {Step::ask, seconds(71), seconds(30)},
        {Step::ask, seconds(200), milliseconds(0)},
        {Step::send, seconds(200), {}},
        {Step::answer, seconds(200), {}},
        {Step::ask, seconds(200), seconds(5)}, // an answer brings back the least interval
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        const ReadPacing::Clock::time_point now = start + c.at;
        switch (c.step) {
        case Step::send: pacing.sent(now); break;
        case Step::answer: pacing.finished(true); break;
        case Step::fail: pacing.finished(false); break;
        case Step::ask: EXPECT_EQ(pacing.wait(now).count(), c.wait.count()) << "step " << index; break;
        }
    }
}

TEST(ReadPacingTest, AWaitThatIsNotWholeMillisecondsIsRoundedUp) {
    ReadPacing pacing({.least = seconds(5), .longest = seconds(60)});
    const ReadPacing::Clock::time_point start{};
    pacing.sent(start);
    // A timer set for the rounded-down wait would fire a moment early and find the read still held back.
    EXPECT_EQ(pacing.wait(start + std::chrono::microseconds(1'500)), milliseconds(4'999));
}

} // namespace
} // namespace bramlo
