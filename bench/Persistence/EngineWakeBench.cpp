// Waking after a week away with 1,000 daily reminders on the data file: the
// catch-up moves each one to its latest missed occurrence and saves it, one
// full rewrite of the file per reminder. Reports the writes and the time.

#include "Persistence/JSONFileStore.h"
#include "Reminders/ReminderEngine.h"

#include "TestSupport/NullSchedulers.h"
#include "TestSupport/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace bramlo {
namespace {

// The system's file system, counting whole-file replacements.
class CountingFileSystem : public PosixFileSystem {
public:
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        ++replacements;
        PosixFileSystem::replace(from, to);
    }
    long replacements = 0;
};

void BM_WakeAfterAWeekWith1000Daily(benchmark::State& state) {
    const auto zone = *TimeZone::named("Europe/Berlin");
    const ZonedCalendar calendar(zone);
    const Date before = *calendar.date(2026, 6, 1, 12);
    const Date after = *calendar.addingDays(before, 7);
    long writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<testing::TemporaryFolder>();
        auto fileSystem = std::make_shared<CountingFileSystem>();
        auto store = std::make_shared<JSONFileStore>(*folder / "Bramlo.json", fileSystem);
        Date now = before;
        ReminderEngine engine(store, std::make_shared<testing::NullAlarm>(), std::make_shared<testing::NullSafetyNet>(),
                              [&now] { return now; });
        engine.start();
        for (int i = 0; i < 1000; ++i) {
            const Date due = *calendar.date(2026, 6, 1, 6 + i % 12, i % 60);
            engine.add({"Daily " + std::to_string(i), std::nullopt, due, RepeatRule::daily, false});
        }
        engine.willSleep();
        now = after;
        fileSystem->replacements = 0;
        state.ResumeTiming();

        benchmark::DoNotOptimize(engine.didWake());

        state.PauseTiming();
        writes = fileSystem->replacements;
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["file_writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_WakeAfterAWeekWith1000Daily)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace bramlo
