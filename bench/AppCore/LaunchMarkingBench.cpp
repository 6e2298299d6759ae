// Launch on a large data file with reminders that came due while the program
// wasn't running: open the file, start the engine, load the lists, and mark
// the waiting reminders presented as the launch summary does. Each figure is
// shown beside the same file with none of them waiting (those reminders
// already presented), timed in the same run, alternately. The goal (at most
// 1.2 times the reference) is the whole program's, from exec to "Launched"
// (bench_program); here the program's own start-up is missing from both
// sides, so the figure to read is what marking adds: extra_ms.

#include "AppCore/AppModel.h"
#include "Persistence/JSONFileStore.h"
#include "Reminders/ReminderEngine.h"
#include "Support/AtomicFileWrite.h"

#include "TestSupport/CountingFileSystem.h"
#include "TestSupport/NullSchedulers.h"
#include "TestSupport/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

namespace bramlo {
namespace {

using testing::CountingFileSystem;

// `total` reminders: `overdue` one-offs due in the last hours, never shown
// (or, for the reference, shown), then upcoming ones of every rule over the
// next weeks, a third with notes.
StoreContents contents(Date now, int total, int overdue, bool overduePresented) {
    const std::array<const char*, 4> zones{"America/Los_Angeles", "Europe/Berlin", "Asia/Kolkata", "UTC"};
    StoreContents contents;
    for (int i = 0; i < total; ++i) {
        const bool isOverdue = i < overdue;
        const Date due = isOverdue ? now - 60.0 - i * 17.0 : now + 600.0 + i * 61.0;
        Reminder r(Uuid::random(), "Reminder number " + std::to_string(i) + ": call the bank about fees",
                   i % 3 == 0 ? std::optional<std::string>("Bring the letter / the card") : std::nullopt, due,
                   *TimeZone::named(zones[static_cast<std::size_t>(i % 4)]),
                   isOverdue ? RepeatRule::none : allCases<RepeatRule>[static_cast<std::size_t>(i % 5)], i % 7 == 0,
                   due - 86400.0);
        if (isOverdue && overduePresented) r.lastPresentedAt = due;
        contents.reminders.push_back(std::move(r));
    }
    return contents;
}

struct Launch {
    double seconds = 0;
    long writes = 0;
    std::size_t waiting = 0;
};

// One launch on the file, as the program does it up to the launch summary.
Launch launchOn(const std::filesystem::path& file, Date now) {
    auto fileSystem = std::make_shared<CountingFileSystem>();
    const auto begin = std::chrono::steady_clock::now();
    auto store = std::make_shared<JSONFileStore>(file, fileSystem);
    auto engine = std::make_shared<ReminderEngine>(store, std::make_shared<testing::NullAlarm>(),
                                                   std::make_shared<testing::NullSafetyNet>(), [now] { return now; });
    AppModel model(engine, store, [now] { return now; });
    engine->onChange = [&model] { model.refresh(); };
    const std::vector<Reminder> waiting = engine->start();
    model.loadTodos();
    benchmark::DoNotOptimize(model.summary());
    std::vector<Uuid> ids;
    for (const Reminder& r : waiting) ids.push_back(r.id);
    engine->markPresented(ids);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - begin).count(), fileSystem->replacements, waiting.size()};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void launchWithOverdue(benchmark::State& state, int total, int overdue) {
    const Date now = Date::fromReferenceSeconds(802'000'000);
    testing::TemporaryFolder folder;
    PosixFileSystem fileSystem;
    const std::string withOverdue = encodeStoreContents(contents(now, total, overdue, false));
    const std::string reference = encodeStoreContents(contents(now, total, overdue, true));
    const auto overdueFile = folder / "overdue" / "Bramlo.json";
    const auto referenceFile = folder / "reference" / "Bramlo.json";
    std::vector<double> withTimes, referenceTimes;
    Launch last;
    for (auto _ : state) {
        // Fresh files each round: marking rewrites the one with waiting reminders.
        state.PauseTiming();
        std::filesystem::create_directories(overdueFile.parent_path());
        std::filesystem::create_directories(referenceFile.parent_path());
        writeAtomically(fileSystem, overdueFile, withOverdue);
        writeAtomically(fileSystem, referenceFile, reference);
        state.ResumeTiming();
        // Alternately first, so neither side always finds the caches warm.
        const bool referenceFirst = referenceTimes.size() % 2 == 0;
        if (referenceFirst) referenceTimes.push_back(launchOn(referenceFile, now).seconds);
        last = launchOn(overdueFile, now);
        withTimes.push_back(last.seconds);
        if (!referenceFirst) referenceTimes.push_back(launchOn(referenceFile, now).seconds);
        state.SetIterationTime(last.seconds);
    }
    state.counters["waiting"] = static_cast<double>(last.waiting);
    state.counters["file_writes"] = static_cast<double>(last.writes);
    state.counters["with_ms"] = median(withTimes) * 1000;
    state.counters["none_overdue_ms"] = median(referenceTimes) * 1000;
    state.counters["extra_ms"] = (median(withTimes) - median(referenceTimes)) * 1000;
}

void BM_Launch2000With600Overdue(benchmark::State& state) { launchWithOverdue(state, 2000, 600); }
BENCHMARK(BM_Launch2000With600Overdue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_Launch100000With40Overdue(benchmark::State& state) { launchWithOverdue(state, 100000, 40); }
BENCHMARK(BM_Launch100000With40Overdue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
} // namespace bramlo
