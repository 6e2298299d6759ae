// The zone layer under the calendar: readings and instants in years the zone
// file lists transitions for (2026), in years its footer rule describes that are
// listed on load (2050), and in years worked out from the rule on each call (2300).

#include "Support/ZonedCalendar.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bramlo {
namespace {

const ZonedCalendar& newYork() {
    static const ZonedCalendar calendar(*TimeZone::named("America/New_York"));
    return calendar;
}

// 1,000 instants, 8 h 46 min apart (about ten months) from New Year of the given year.
std::vector<Date> instantsFrom(int year) {
    const Date start = *ZonedCalendar(TimeZone::utc()).date(year, 1, 1);
    std::vector<Date> instants;
    for (int i = 0; i < 1000; ++i) instants.push_back(start + i * 31'560.0);
    return instants;
}

void BM_Components(benchmark::State& state) {
    const std::vector<Date> instants = instantsFrom(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Date instant : instants) benchmark::DoNotOptimize(newYork().components(instant));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Components)->Arg(2026)->Arg(2050)->Arg(2300)->Unit(benchmark::kMicrosecond);

void BM_DateFromComponents(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int day = 0; day < 1000; ++day) {
            // Every 7th reading is 02:30, skipped or repeated on the nights the clock changes.
            benchmark::DoNotOptimize(newYork().date(year, 1, 1 + day % 300, day % 7 == 0 ? 2 : 9, 30));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DateFromComponents)->Arg(2026)->Arg(2050)->Arg(2300)->Unit(benchmark::kMicrosecond);

void BM_ZoneByName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TimeZone::named("Europe/Berlin"));
}
BENCHMARK(BM_ZoneByName);

} // namespace
} // namespace bramlo
