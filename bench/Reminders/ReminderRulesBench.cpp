// Recurrence in its worst case, and the work the engine does after every
// change: the next alarm date and the safety-net plan over a large list.

#include "Reminders/Recurrence.h"
#include "Reminders/ReminderSchedule.h"
#include "Reminders/SafetyNetPlan.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace bramlo {
namespace {

Date utc(int y, int mo, int d, int h = 0) { return *ZonedCalendar(TimeZone::utc()).date(y, mo, d, h); }

void BM_FirstOccurrenceWorstCase(benchmark::State& state) {
    const ZonedCalendar calendar(*TimeZone::named("America/Los_Angeles"));
    const Date from = *calendar.date(2000, 1, 1, 9);
    const Date after = *calendar.addingDays(from, 9998); // the answer takes 9,999 daily steps
    for (auto _ : state) {
        benchmark::DoNotOptimize(Recurrence::firstOccurrence(after, from, RepeatRule::daily, from, calendar));
    }
    state.SetLabel("9,999 daily steps");
}
BENCHMARK(BM_FirstOccurrenceWorstCase)->Unit(benchmark::kMillisecond);

// 10,000 reminders of every rule across several zones, a mix of ahead, due,
// shown, snoozed and completed.
std::vector<Reminder> mixedReminders(Date now) {
    const std::array<const char*, 6> zones{"America/Los_Angeles", "Europe/Berlin",     "Asia/Kolkata",
                                           "Australia/Lord_Howe", "America/Sao_Paulo", "UTC"};
    std::vector<Reminder> list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        const auto rule = allCases<RepeatRule>[static_cast<std::size_t>(i % 5)];
        const Date due = now + (i % 7 - 3) * 86400.0 + i * 37.0;
        Reminder r(Uuid::random(), "Reminder " + std::to_string(i), std::nullopt, due,
                   *TimeZone::named(zones[static_cast<std::size_t>(i % 6)]), rule, i % 3 == 0, due - 86400);
        if (i % 4 == 1 && due <= now) r.lastPresentedAt = due;
        if (i % 11 == 0) r.snoozedUntil = now + 600 + i;
        if (i % 13 == 0) r.completedAt = due;
        list.push_back(std::move(r));
    }
    return list;
}

void BM_AlarmAndSafetyNetOver10000(benchmark::State& state) {
    const Date now = utc(2026, 6, 1, 12);
    const std::vector<Reminder> list = mixedReminders(now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReminderSchedule::nextAlarmDate(list, now));
        benchmark::DoNotOptimize(SafetyNetPlan::requests(list, now, true, 30, 60));
    }
}
BENCHMARK(BM_AlarmAndSafetyNetOver10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bramlo
