// Time of QuickAddParser::parse per phrase over the committed list of
// realistic phrases, on a 10,000-character paste, and on runs of trailing "!". Besides Google
// Benchmark's mean, each run reports the 50th and 99th percentile of single
// parses (counters p50_us and p99_us), since the parser runs on every
// keystroke and a slow tail is what a user would feel.
//
// The phrase list is bench/Reminders/quickadd-phrases.txt, or the file named by
// BRAMLO_QUICKADD_PHRASES in the environment. Now and the zone are fixed
// (Thursday 2026-03-05 10:00, America/New_York), as in compare-quickadd.sh.

#include "Reminders/QuickAddParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace bramlo;

ZonedCalendar benchCalendar() {
    auto zone = TimeZone::named("America/New_York");
    if (!zone) throw std::runtime_error("no tz database");
    return ZonedCalendar(*zone);
}

Date benchNow() { return *benchCalendar().date(2026, 3, 5, 10, 0, 0); }

std::vector<std::string> loadPhrases() {
    const char* fromEnvironment = std::getenv("BRAMLO_QUICKADD_PHRASES");
    std::ifstream file(fromEnvironment ? fromEnvironment : BRAMLO_QUICKADD_PHRASES);
    std::vector<std::string> phrases;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) phrases.push_back(line);
    }
    if (phrases.empty()) throw std::runtime_error("no phrases to time");
    return phrases;
}

// A pasted page of notes: sentences with words the parser looks at (at, on,
// the, every, in, numbers, month and day names) and a date at the very end.
std::string longPaste() {
    const std::string sentence =
        "Notes from the planning meeting: we may march on with the 3 options, sat with the team at 5 and in the end "
        "agreed on next steps for every project. ";
    std::string paste;
    while (paste.size() + sentence.size() < 10000 - 20) paste += sentence;
    paste += "follow up friday 5pm";
    paste.resize(10000, ' ');
    return paste;
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const size_t at = std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
    return samples[at];
}

// Times every parse on its own and reports the percentiles in microseconds.
void timeParses(benchmark::State& state, const std::vector<std::string>& texts) {
    const QuickAddParser parser(benchCalendar());
    const Date now = benchNow();
    std::vector<double> micros;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            const auto start = std::chrono::steady_clock::now();
            auto result = parser.parse(text, now);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(result);
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(micros.size()));
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

void BM_QuickAddPhraseList(benchmark::State& state) {
    static const std::vector<std::string> phrases = loadPhrases();
    timeParses(state, phrases);
}
BENCHMARK(BM_QuickAddPhraseList)->Unit(benchmark::kMicrosecond);

void BM_QuickAddPaste10k(benchmark::State& state) {
    static const std::vector<std::string> paste{longPaste()};
    timeParses(state, paste);
}
BENCHMARK(BM_QuickAddPaste10k)->Unit(benchmark::kMicrosecond);

// A paste ending in a long run of "!": the time per parse must grow with the
// length of the run, not with its square (Google Benchmark fits the curve).
void BM_QuickAddTrailingExclamations(benchmark::State& state) {
    const std::string text = "buy milk" + std::string(static_cast<size_t>(state.range(0)), '!');
    const QuickAddParser parser(benchCalendar());
    const Date now = benchNow();
    for (auto _ : state) {
        auto result = parser.parse(text, now);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QuickAddTrailingExclamations)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace
