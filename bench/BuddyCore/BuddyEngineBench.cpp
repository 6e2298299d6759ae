// What one frame of a buddy costs, and how many frames each phase asks for.

#include "BuddyCore/BuddyAnimator.h"
#include "BuddyCore/BuddyPlayer.h"
#include "TestSupport/FakeFrameClock.h"
#include "BuddyCore/TestCharacter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bramlo {
namespace {

using testing::contextWith;
using testing::FakeFrameClock;
using testing::makeTestCharacter;

constexpr double frame = 1.0 / 60;

// One frame's engine work: advance (finishing events, look-arounds, target
// pose, springs, overlay) plus what the clock update asks of the player.
void BM_AdvanceAndTargetPerFrame(benchmark::State& state) {
    const auto buddyState = static_cast<BuddyState>(state.range(0));
    BuddyPlayer player(makeTestCharacter(), contextWith(Personality::playful, 42), false);
    player.send(BuddyEvent::show);
    for (int i = 0; i < 120; ++i) player.advance(frame);
    if (buddyState == BuddyState::wave) player.send(BuddyEvent::greet);
    for (auto _ : state) {
        auto transitions = player.advance(frame);
        benchmark::DoNotOptimize(transitions);
        benchmark::DoNotOptimize(player.needsFrames());
        benchmark::DoNotOptimize(player.wantsHighFrameRate());
        if (player.state() != buddyState) {
            // Keep measuring the same state: start it over.
            state.PauseTiming();
            player = BuddyPlayer(makeTestCharacter(), contextWith(Personality::playful, 42), false);
            player.send(BuddyEvent::show);
            for (int i = 0; i < 120; ++i) player.advance(frame);
            if (buddyState == BuddyState::wave) player.send(BuddyEvent::greet);
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(rawValue(buddyState)));
}
BENCHMARK(BM_AdvanceAndTargetPerFrame)
    ->Arg(static_cast<int>(BuddyState::idle))
    ->Arg(static_cast<int>(BuddyState::wave));

// A whole animator tick on the fake clock, callbacks included.
void BM_AnimatorTick(benchmark::State& state) {
    auto owned = std::make_unique<FakeFrameClock>();
    FakeFrameClock& clock = *owned;
    BuddyAnimator animator(makeTestCharacter(), contextWith(Personality::playful, 42), false, std::move(owned));
    BuddyPose last;
    animator.onFrame = [&last](const BuddyPose& pose) { last = pose; };
    // Keep it moving: every rest turns into a wave.
    animator.onTransition = [&animator](const BuddyTransition& t) {
        if (t.to == BuddyState::idle) animator.send(BuddyEvent::greet);
    };
    animator.send(BuddyEvent::show);
    clock.run(1);
    for (auto _ : state) {
        clock.run(frame);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_AnimatorTick);

enum Phase { moving, resting, hidden };

// Frames delivered in ten seconds of one phase, counted on the fake clock.
int framesInTenSeconds(Phase phase) {
    auto owned = std::make_unique<FakeFrameClock>();
    FakeFrameClock& clock = *owned;
    const bool lateNight = phase != moving; // a sleepy buddy rests without looking around
    BuddyAnimator animator(makeTestCharacter(), contextWith(Personality::calm, 7), lateNight, std::move(owned));
    int frames = 0;
    animator.onFrame = [&frames](const BuddyPose&) { ++frames; };
    animator.onTransition = [&animator](const BuddyTransition& t) {
        if (t.to == BuddyState::idle) animator.send(BuddyEvent::greet);
    };
    animator.send(BuddyEvent::show);
    clock.run(3);
    if (phase == hidden) {
        animator.send(BuddyEvent::dismiss);
        clock.run(5);
    }
    frames = 0;
    clock.run(10);
    return frames;
}

void BM_FramesInTenSeconds(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    int frames = 0;
    for (auto _ : state) frames = framesInTenSeconds(phase);
    state.counters["frames_in_10s"] = frames;
    state.SetLabel(phase == moving ? "moving" : phase == resting ? "resting" : "hidden");
}
BENCHMARK(BM_FramesInTenSeconds)->Arg(moving)->Arg(resting)->Arg(hidden)->Iterations(1);

} // namespace
} // namespace bramlo
