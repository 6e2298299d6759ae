/*
 * Tests InProcessSafetyNet, which holds SafetyNetRequest values keyed by identifier. It hands each
 * one to the callback given to its constructor once its date arrives, in date order. schedule with
 * an identifier already held replaces that request, cancel and cancelAll remove requests, and size
 * counts those still waiting.
 */
#include "Platform/linux/InProcessSafetyNet.h"

#include "PlatformTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bramlo {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;

// A request with a fresh random id and the identifier SafetyNetPlan::identifier derives from it.
// It is due secondsAhead from now, and a negative value means it is already due.
SafetyNetRequest request(const std::string& title, double secondsAhead) {
    const Uuid id = Uuid::random();
    return {SafetyNetPlan::identifier(id), id, Date::now() + secondsAhead, title, "body", false};
}

struct Posted {
    std::vector<std::string> titles;
    std::vector<Date> dates; // the requests' own dates
    std::vector<Date> postedAt;
};

TEST(InProcessSafetyNetTest, PostsEachRequestAtItsTimeInDateOrder) {
    Posted posted;
    InProcessSafetyNet net([&](const SafetyNetRequest& r) {
        posted.titles.push_back(r.title);
        posted.dates.push_back(r.date);
        posted.postedAt.push_back(Date::now());
    });
    // Scheduled out of order, and one already due.
    ASSERT_TRUE(net.schedule(request("third", 0.3)));
    ASSERT_TRUE(net.schedule(request("first", -5)));
    ASSERT_TRUE(net.schedule(request("second", 0.15)));
    ASSERT_TRUE(net.schedule(request("far", 3600)));
    // Waits for the three near requests. "far", an hour ahead, stays pending, which is why size is
    // 1 at the end.
    ASSERT_TRUE(processEventsUntil([&] { return posted.titles.size() == 3; }));
    EXPECT_EQ(posted.titles, (std::vector<std::string>{"first", "second", "third"}));
    // Each request is posted no earlier than its own date, "first" included, which was already 5 s
    // overdue.
    for (std::size_t i = 0; i < posted.titles.size(); ++i) EXPECT_GE(posted.postedAt[i], posted.dates[i]) << i;
    processEventsFor(100);
    EXPECT_EQ(posted.titles.size(), 3u);
    EXPECT_EQ(net.size(), 1u);
}

TEST(InProcessSafetyNetTest, ReplacedCancelledAndClearedRequestsNeverPost) {
    std::vector<std::string> posted;
    InProcessSafetyNet net([&](const SafetyNetRequest& r) { posted.push_back(r.title); });
    SafetyNetRequest moved = request("moved, old date", 0.05);
    const SafetyNetRequest cancelled = request("cancelled", 0.05);
    net.schedule(moved);
    net.schedule(cancelled);
    moved.title = "moved, new date";
    moved.date = Date::now() + 0.2;
    // Scheduling the same identifier again replaces title and date. The old 0.05 s date passes
    // without a post.
    net.schedule(moved);
    net.cancel(cancelled.identifier);
    // Cancelling an identifier that was never scheduled changes nothing.
    net.cancel("never scheduled");
    EXPECT_EQ(net.size(), 1u);
    ASSERT_TRUE(processEventsUntil([&] { return !posted.empty(); }));
    processEventsFor(100);
    EXPECT_EQ(posted, std::vector<std::string>{"moved, new date"});

    net.schedule(request("cleared", 0.05));
    net.cancelAll();
    EXPECT_EQ(net.size(), 0u);
    processEventsFor(150);
    EXPECT_EQ(posted.size(), 1u);
}

TEST(InProcessSafetyNetTest, PostingMayScheduleTheNextRequest) {
    std::vector<std::string> posted;
    // The callback reaches the net through this pointer, set once the net exists, because the net
    // cannot be named inside its own initializer.
    InProcessSafetyNet* self = nullptr;
    InProcessSafetyNet net([&](const SafetyNetRequest& r) {
        posted.push_back(r.title);
        if (r.title == "one") self->schedule(request("two", 0.05));
    });
    self = &net;
    net.schedule(request("one", 0.0));
    ASSERT_TRUE(processEventsUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted, (std::vector<std::string>{"one", "two"}));
    // Both requests have left the net after posting, so scheduling from inside the callback leaves
    // nothing stale behind.
    EXPECT_EQ(net.size(), 0u);
}

} // namespace
} // namespace bramlo
