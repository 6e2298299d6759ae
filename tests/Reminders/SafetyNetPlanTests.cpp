/*
 * Checks SafetyNetPlan::requests, which turns reminders into a capped, date-ordered list of
 * notification requests. Each reminder whose alarm lies after now gets one request, dated
 * defaultDelay after that alarm (30 seconds in these expectations). The request's title and body
 * come from the reminder. Under focus mode, ordinary reminders are marked passive. Further tests
 * check that taking only the earliest matches a full stable sort, and they check the identifier
 * format.
 */
#include "Reminders/SafetyNetPlan.h"

#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bramlo {
namespace {

using testing::reminderAt;
using testing::utc;

const Date now = utc(2026, 6, 1, 10);

// Runs the plan at the fixed instant with the default delay, focus mode off and a limit of 60
// unless given.
std::vector<SafetyNetRequest> plan(const std::vector<Reminder>& list, bool focus = false, int limit = 60) {
    return SafetyNetPlan::requests(list, now, focus, SafetyNetPlan::defaultDelay, limit);
}

TEST(SafetyNetPlan, WorkedExample) {
    const Reminder ahead = reminderAt(utc(2026, 6, 1, 10, 5), "UTC", RepeatRule::none, "ahead");
    Reminder snoozed = reminderAt(utc(2026, 6, 1, 9), "UTC", RepeatRule::none, "snoozed");
    snoozed.snoozedUntil = utc(2026, 6, 1, 10, 20);
    const Reminder unshown = reminderAt(utc(2026, 6, 1, 9, 50));
    Reminder shownDaily = reminderAt(utc(2026, 6, 1, 9), "UTC", RepeatRule::daily, "daily");
    shownDaily.lastPresentedAt = utc(2026, 6, 1, 9);
    Reminder done = reminderAt(utc(2026, 6, 1, 10, 1));
    done.completedAt = now;

    // Trace: ahead 10:05 gives 10:05:30 and snoozed ends 10:20, giving 10:20:30. Daily, shown at
    // 09:00, repeats 2 June 09:00 and gives 09:00:30. Unshown's alarm, 09:50, is not after now,
    // and done is completed, so neither gets a request.
    const auto requests = plan({snoozed, unshown, shownDaily, done, ahead});
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].title, "ahead");
    EXPECT_EQ(requests[0].date, utc(2026, 6, 1, 10, 5, 30));
    EXPECT_EQ(requests[1].date, utc(2026, 6, 1, 10, 20, 30));
    EXPECT_EQ(requests[2].date, utc(2026, 6, 2, 9, 0, 30));
    // The identifier is "bramlo.reminder." followed by the reminder's ID string.
    EXPECT_EQ(requests[2].identifier, "bramlo.reminder." + shownDaily.id.string());
    EXPECT_EQ(requests[2].reminderID, shownDaily.id);
}

TEST(SafetyNetPlan, DueNowNeedsPresentingAndShownOneOffsAreDone) {
    const Reminder dueNow = reminderAt(now);
    // An alarm exactly at now is not after now, so no request is made.
    EXPECT_TRUE(plan({dueNow}).empty());
    Reminder shownOneOff = reminderAt(now - 60);
    shownOneOff.lastPresentedAt = now;
    EXPECT_TRUE(plan({shownOneOff}).empty());
    Reminder shownRepeating = reminderAt(now, "UTC", RepeatRule::weekly);
    shownRepeating.lastPresentedAt = now;
    ASSERT_EQ(plan({shownRepeating}).size(), 1u);
    // A weekly reminder shown now repeats 7 × 86400 seconds later, plus the 30-second delay.
    EXPECT_EQ(plan({shownRepeating})[0].date, now + 7 * 86400 + 30);
}

TEST(SafetyNetPlan, BodyIsTheTrimmedNoteOrTheFixedText) {
    Reminder r = reminderAt(now + 60);
    r.note = " \n\t ";
    // A note of only whitespace trims to nothing and falls back to the fixed text; a missing note
    // does the same.
    EXPECT_EQ(plan({r})[0].body, "Bramlo's reminder for you");
    r.note = "  bring the forms\n";
    EXPECT_EQ(plan({r})[0].body, "bring the forms");
    r.note.reset();
    EXPECT_EQ(plan({r})[0].body, "Bramlo's reminder for you");
    r.title = "  spaced title ";
    EXPECT_EQ(plan({r})[0].title, "  spaced title "); // as stored
}

TEST(SafetyNetPlan, PassiveOnlyForOrdinaryRemindersUnderFocusMode) {
    Reminder normal = reminderAt(now + 60);
    Reminder urgent = reminderAt(now + 120);
    urgent.isHighPriority = true;
    const auto focused = plan({normal, urgent}, true);
    // Focus mode makes only the ordinary reminder passive; the high-priority one still alerts.
    EXPECT_TRUE(focused[0].isPassive);
    EXPECT_FALSE(focused[1].isPassive);
    for (const auto& request : plan({normal, urgent}, false)) EXPECT_FALSE(request.isPassive);
}

// Reminders "60" down to "0" sit at now + 60·(i+1) and are added in reverse. "twin" shares "0"'s
// date but comes later in the input, so a stable order puts it second. Of 62 sorted requests a
// limit of 60 ends at "58".
TEST(SafetyNetPlan, KeepsTheEarliestUpToTheLimitInStableOrder) {
    std::vector<Reminder> list;
    for (int i = 60; i >= 0; --i)
        list.push_back(reminderAt(now + 60.0 * (i + 1), "UTC", RepeatRule::none, std::to_string(i)));
    Reminder twin = reminderAt(now + 60, "UTC", RepeatRule::none, "twin"); // same date as "0", later in the input
    list.push_back(twin);
    const auto requests = plan(list);
    ASSERT_EQ(requests.size(), 60u);
    EXPECT_EQ(requests[0].title, "0");
    EXPECT_EQ(requests[1].title, "twin");
    EXPECT_EQ(requests.back().title, "58");
    EXPECT_TRUE(plan(list, false, 0).empty());
    EXPECT_TRUE(plan(list, false, -5).empty()); // a negative limit counts as none
    // A limit above the count returns all 62.
    EXPECT_EQ(plan(list, false, 1000).size(), 62u);
}

// Only the earliest are picked out of a long list; they must be exactly what
// sorting the whole list stably and cutting it would give, ties included.
TEST(SafetyNetPlan, PicksTheSameAsSortingTheWholeListStably) {
    // A fixed seed makes the random dates, and so the ties, the same on every run.
    std::mt19937 random(23);
    std::vector<Reminder> list;
    for (int i = 0; i < 500; ++i) {
        // Few distinct dates, so ties are many; some already shown or done.
        Reminder r = reminderAt(now + 60.0 * static_cast<double>(random() % 40 + 1), "UTC", RepeatRule::none,
                                std::to_string(i));
        // Every seventh reminder (i = 0, 7, …, 497) is completed, 72 in all, leaving 428 that get
        // requests.
        if (i % 7 == 0) r.completedAt = now;
        list.push_back(r);
    }
    std::vector<SafetyNetRequest> everything = plan(list, false, 1'000'000);
    ASSERT_EQ(everything.size(), 500u - 72u);
    std::vector<std::string> expected;
    std::vector<std::pair<Date, int>> order;
    for (int i = 0; i < 500; ++i)
        if (i % 7 != 0) order.emplace_back(list[static_cast<std::size_t>(i)].dueDate, i);
    // A stable sort by due date keeps input order among ties; this is the reference the plan must
    // match.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [date, i] : order) expected.push_back(std::to_string(i));

    // The limits include zero and the values either side of 428, the number of eligible reminders.
    for (const int limit : {0, 1, 13, 60, 427, 428, 429}) {
        const std::vector<SafetyNetRequest> picked = plan(list, false, limit);
        ASSERT_EQ(picked.size(), std::min<std::size_t>(static_cast<std::size_t>(limit), expected.size())) << limit;
        for (std::size_t k = 0; k < picked.size(); ++k) {
            EXPECT_EQ(picked[k].title, expected[k]) << "limit " << limit << ", place " << k;
            EXPECT_EQ(picked[k], everything[k]) << "limit " << limit << ", place " << k;
        }
    }
}

TEST(SafetyNetPlan, IdentifiersAre52Characters) {
    const Uuid id = *Uuid::parse("0f5b4c8e-2c1d-4e3a-9b7f-6a5d4c3b2a19");
    // The ID prints in upper case, and the 16-character prefix plus the 36-character UUID make 52.
    EXPECT_EQ(SafetyNetPlan::identifier(id), "bramlo.reminder.0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19");
    EXPECT_EQ(SafetyNetPlan::identifier(Uuid::random()).size(), 52u);
}

} // namespace
} // namespace bramlo
