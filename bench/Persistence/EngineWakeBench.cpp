// Waking after a week away on the data file: the catch-up moves every daily
// reminder to its latest missed occurrence and saves what moved. Once with
// 1,000 daily reminders alone, once with 10,000 reminders of which 1,000 repeat
// daily (the others one-off, most of them ahead). Reports the whole-file
// writes and the time of didWake() alone.

#include "Persistence/JSONFileStore.h"
#include "Reminders/ReminderEngine.h"
#include "Support/AtomicFileWrite.h"

#include "TestSupport/CountingFileSystem.h"
#include "TestSupport/NullSchedulers.h"
#include "TestSupport/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bramlo {
namespace {

using testing::CountingFileSystem;

// `dailies` daily reminders due on the morning of `day`, then one-off reminders
// up to `total`, spread over the four weeks from `day` on.
StoreContents contentsBefore(const ZonedCalendar& calendar, Date day, int total, int dailies) {
    StoreContents contents;
    for (int i = 0; i < total; ++i) {
        if (i < dailies) {
            const Date due = *calendar.date(2026, 6, 1, 6 + i % 12, i % 60);
            Reminder r(Uuid::random(), "Daily " + std::to_string(i), std::nullopt, due, calendar.timeZone(),
                       RepeatRule::daily, false, due - 3600);
            r.lastPresentedAt = due;
            contents.reminders.push_back(std::move(r));
        } else {
            const Date due = day + (i - dailies) * 241.0;
            contents.reminders.emplace_back(Uuid::random(), "One-off " + std::to_string(i), std::nullopt, due,
                                            calendar.timeZone(), RepeatRule::none, i % 7 == 0, day - 86400);
        }
    }
    return contents;
}

void wakeAfterAWeek(benchmark::State& state, int total, int dailies) {
    const auto zone = *TimeZone::named("Europe/Berlin");
    const ZonedCalendar calendar(zone);
    const Date before = *calendar.date(2026, 6, 1, 12);
    const Date after = *calendar.addingDays(before, 7);
    const std::string document = encodeStoreContents(contentsBefore(calendar, before, total, dailies));
    long writes = 0;
    std::size_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<testing::TemporaryFolder>();
        auto fileSystem = std::make_shared<CountingFileSystem>();
        writeAtomically(*fileSystem, *folder / "Bramlo.json", document);
        auto store = std::make_shared<JSONFileStore>(*folder / "Bramlo.json", fileSystem);
        Date now = before;
        ReminderEngine engine(store, std::make_shared<testing::NullAlarm>(), std::make_shared<testing::NullSafetyNet>(),
                              [&now] { return now; });
        engine.start();
        engine.willSleep();
        now = after;
        fileSystem->replacements = 0;
        state.ResumeTiming();

        benchmark::DoNotOptimize(engine.didWake());

        state.PauseTiming();
        writes = fileSystem->replacements;
        moved = 0;
        for (const Reminder& r : engine.reminders()) moved += r.repeatRule == RepeatRule::daily && r.dueDate > before;
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["file_writes"] = static_cast<double>(writes);
    state.counters["moved"] = static_cast<double>(moved);
}

void BM_WakeAfterAWeekWith1000Daily(benchmark::State& state) { wakeAfterAWeek(state, 1000, 1000); }
BENCHMARK(BM_WakeAfterAWeekWith1000Daily)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WakeAfterAWeekWith10000Of1000Daily(benchmark::State& state) { wakeAfterAWeek(state, 10000, 1000); }
BENCHMARK(BM_WakeAfterAWeekWith10000Of1000Daily)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace bramlo
