// The engine's cost of one change over a large list: the write (here to
// memory), the alarm date and the whole safety-net plan, recomputed each time.

#include "Reminders/ReminderEngine.h"

#include "TestSupport/NullSchedulers.h"

#include <benchmark/benchmark.h>

#include <array>

namespace bramlo {
namespace {

class MemoryRepository : public ReminderRepository {
public:
    std::vector<Reminder> allReminders() override { return stored; }
    void upsert(const Reminder&) override {}
    void upsert(const std::vector<Reminder>&) override {}
    void deleteReminder(const Uuid&) override {}
    std::vector<Reminder> stored;
};

std::vector<Reminder> upcomingReminders(Date now, int count) {
    const std::array<const char*, 4> zones{"America/Los_Angeles", "Europe/Berlin", "Asia/Kolkata", "UTC"};
    std::vector<Reminder> list;
    for (int i = 0; i < count; ++i) {
        const Date due = now + 600.0 + i * 61.0;
        list.emplace_back(Uuid::random(), "Reminder " + std::to_string(i), std::nullopt, due,
                          *TimeZone::named(zones[static_cast<std::size_t>(i % 4)]),
                          allCases<RepeatRule>[static_cast<std::size_t>(i % 5)], i % 2 == 0, due - 3600);
    }
    return list;
}

// An engine started on 10,000 upcoming reminders.
struct LargeEngine {
    Date now = Date::fromReferenceSeconds(802'000'000);
    std::shared_ptr<MemoryRepository> repository = std::make_shared<MemoryRepository>();
    std::unique_ptr<ReminderEngine> engine;

    LargeEngine() {
        repository->stored = upcomingReminders(now, 10000);
        const Date fixed = now;
        engine = std::make_unique<ReminderEngine>(repository, std::make_shared<testing::NullAlarm>(),
                                                  std::make_shared<testing::NullSafetyNet>(),
                                                  [fixed] { return fixed; });
        engine->start();
    }
};

void BM_UpdateAndRescheduleWith10000(benchmark::State& state) {
    LargeEngine large;
    Reminder edited = large.engine->reminders()[5000];
    for (auto _ : state) {
        edited.isHighPriority = !edited.isHighPriority; // same times: a plain save and reschedule
        large.engine->update(edited);
    }
}
BENCHMARK(BM_UpdateAndRescheduleWith10000)->Unit(benchmark::kMillisecond);

void BM_ClockChangeWith10000(benchmark::State& state) {
    LargeEngine large;
    for (auto _ : state) large.engine->clockDidChange(); // catch-up scan plus reschedule
}
BENCHMARK(BM_ClockChangeWith10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bramlo
