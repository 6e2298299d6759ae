// The data file at a large size: 10,000 reminders and 1,000 to-dos. Opening
// reads and decodes it; every change rewrites the whole file atomically, once
// with the flushes to disk the program does and once without them, to show
// what the encoding and writing cost apart from the disk.

#include "Support/AtomicFileWrite.h"
#include "Persistence/JSONFileStore.h"
#include "TestSupport/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace bramlo {
namespace {

// The system's file system with the two flushes left out.
class UnflushedFileSystem : public PosixFileSystem {
public:
    void flush(const OpenFile&) override {}
    void flushFolder(const std::filesystem::path&) override {}
};

// Realistic records: every rule and zone, a third with notes, some snoozed,
// completed or presented, fractional dates as the engine makes them.
StoreContents largeContents() {
    const std::array<const char*, 4> zones{"America/Los_Angeles", "Europe/Berlin", "Asia/Kolkata", "UTC"};
    const Date start = Date::fromReferenceSeconds(802'000'000.125);
    StoreContents contents;
    for (int i = 0; i < 10000; ++i) {
        const Date due = start + i * 61.37;
        Reminder r(Uuid::random(), "Reminder number " + std::to_string(i) + ": call the bank about fees",
                   i % 3 == 0 ? std::optional<std::string>("Bring the letter / the card") : std::nullopt, due,
                   *TimeZone::named(zones[static_cast<std::size_t>(i % 4)]),
                   allCases<RepeatRule>[static_cast<std::size_t>(i % 5)], i % 7 == 0, due - 3600.5);
        if (i % 5 == 1) r.snoozedUntil = due + 900;
        if (i % 11 == 0) r.completedAt = due + 12.75;
        if (i % 4 == 2) r.lastPresentedAt = due + 0.333;
        contents.reminders.push_back(std::move(r));
    }
    for (int i = 0; i < 1000; ++i) {
        Todo t(Uuid::random(), "To-do " + std::to_string(i) + " buy milk and eggs", i % 3 == 0, std::nullopt,
               std::nullopt, i, start - i * 17.5);
        if (t.isDone) t.doneAt = start + i;
        if (i % 2 == 0) t.dueDate = Date::fromReferenceSeconds(801'964'800.0 + 86400.0 * (i % 30));
        contents.todos.push_back(std::move(t));
    }
    return contents;
}

// A private folder holding the large data file, removed at the end.
class LargeDataFile {
public:
    LargeDataFile() : url_(folder_ / "Bramlo.json") {
        PosixFileSystem fileSystem;
        const std::string text = encodeStoreContents(largeContents());
        bytes_ = text.size();
        writeAtomically(fileSystem, url_, text);
    }

    const std::filesystem::path& url() const { return url_; }
    std::size_t bytes() const { return bytes_; }

private:
    testing::TemporaryFolder folder_;
    std::filesystem::path url_;
    std::size_t bytes_ = 0;
};

void BM_OpenLargeFile(benchmark::State& state) {
    LargeDataFile file;
    for (auto _ : state) {
        JSONFileStore store(file.url());
        benchmark::DoNotOptimize(store.allReminders().size());
    }
    state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
}
BENCHMARK(BM_OpenLargeFile)->Unit(benchmark::kMillisecond);

void rewriteOnce(benchmark::State& state, std::shared_ptr<FileSystem> fileSystem) {
    LargeDataFile file;
    JSONFileStore store(file.url(), std::move(fileSystem));
    Reminder edited = store.allReminders()[5000];
    for (auto _ : state) {
        edited.isHighPriority = !edited.isHighPriority;
        store.upsert(edited);
    }
}

void BM_RewriteWithFlush(benchmark::State& state) { rewriteOnce(state, PosixFileSystem::shared()); }
BENCHMARK(BM_RewriteWithFlush)->Unit(benchmark::kMillisecond);

void BM_RewriteWithoutFlush(benchmark::State& state) { rewriteOnce(state, std::make_shared<UnflushedFileSystem>()); }
BENCHMARK(BM_RewriteWithoutFlush)->Unit(benchmark::kMillisecond);

// The encoding alone, the part of a rewrite that is ours rather than the disk's.
void BM_EncodeLargeContents(benchmark::State& state) {
    const StoreContents contents = largeContents();
    for (auto _ : state) benchmark::DoNotOptimize(encodeStoreContents(contents).size());
}
BENCHMARK(BM_EncodeLargeContents)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bramlo
