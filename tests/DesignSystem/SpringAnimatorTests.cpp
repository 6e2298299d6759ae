#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/SpringAnimator.h"

#include "DesignSystemTestSupport.h"
#include "TestSupport/RenderTestApp.h"

#include <algorithm>
#include <vector>

namespace bramlo {
namespace {

using namespace std::chrono_literals;
using testing::AppearanceTest;

// Steady time that the test moves by hand.
struct ManualTime {
    SpringAnimator::Clock::time_point now{};
    SpringAnimator::TimeSource source() {
        return [this] { return now; };
    }
};

struct SpringRun {
    std::vector<double> values;
    bool settled = false;
};

// Animates 0 → 1 in 60 steps a second for up to five seconds.
SpringRun runFromZeroToOne(Spring spring) {
    ManualTime time;
    SpringRun run;
    SpringAnimator animator(spring, [&run](double v) { run.values.push_back(v); });
    animator.setTimeSource(time.source());
    QObject::connect(&animator, &SpringAnimator::settled, [&run] { run.settled = true; });
    animator.animateTo(1);
    for (int frame = 0; frame < 300 && !run.settled; ++frame) {
        time.now += 16667us;
        animator.tick();
    }
    return run;
}

double peak(const SpringRun& run) { return *std::max_element(run.values.begin(), run.values.end()); }

class SpringAnimatorTest : public AppearanceTest {};

TEST_F(SpringAnimatorTest, EveryThemeSpringSettlesOnItsTarget) {
    for (Spring spring : {BramloTheme::Motion::snappy, BramloTheme::Motion::gentle, BramloTheme::Motion::bouncy}) {
        const SpringRun run = runFromZeroToOne(spring);
        EXPECT_TRUE(run.settled) << spring.response;
        ASSERT_FALSE(run.values.empty());
        EXPECT_EQ(run.values.back(), 1.0);
    }
}

TEST_F(SpringAnimatorTest, BouncyOvershootsACriticallyDampedSpringDoesNot) {
    const SpringRun bouncy = runFromZeroToOne(BramloTheme::Motion::bouncy);
    // Damping 0.64 overshoots by exp(-pi ζ / sqrt(1 - ζ²)) ≈ 7 %.
    EXPECT_NEAR(peak(bouncy), 1.073, 0.01);
    const SpringRun critical = runFromZeroToOne({0.42, 1.0});
    EXPECT_LE(peak(critical), 1.0);
    EXPECT_TRUE(std::is_sorted(critical.values.begin(), critical.values.end()));
    const SpringRun overdamped = runFromZeroToOne({0.42, 1.4});
    EXPECT_LE(peak(overdamped), 1.0);
    EXPECT_TRUE(overdamped.settled);
}

// The spring's curve depends on time alone, not on how the frames fall.
TEST_F(SpringAnimatorTest, UnevenFramesFollowTheSameCurve) {
    SpringMotion even{BramloTheme::Motion::bouncy, 0, 0, 1};
    SpringMotion uneven = even;
    for (int i = 0; i < 30; ++i) even.step(0.01);
    for (double dt : {0.05, 0.003, 0.147, 0.1}) uneven.step(dt);
    EXPECT_NEAR(even.value, uneven.value, 1e-9);
    EXPECT_NEAR(even.velocity, uneven.velocity, 1e-9);
}

// The animator reads the steady clock only, so a step of the wall clock never
// reaches it. Were a time source to go back (what a wall-clock jump looks like
// to a program that reads it), the animation holds instead of running backwards.
TEST_F(SpringAnimatorTest, TimeGoingBackIsNoTimeAndTheDefaultClockIsSteady) {
    static_assert(SpringAnimator::Clock::is_steady);
    ManualTime time;
    std::vector<double> values;
    SpringAnimator animator(BramloTheme::Motion::snappy, [&values](double v) { values.push_back(v); });
    animator.setTimeSource(time.source());
    animator.animateTo(1);
    time.now += 50ms;
    animator.tick();
    const double before = animator.value();
    time.now -= 1h;
    animator.tick();
    EXPECT_EQ(animator.value(), before);
    time.now += 50ms; // still an hour before the last tick: no time passes
    animator.tick();
    EXPECT_EQ(animator.value(), before);
    time.now += 1h;
    animator.tick();
    EXPECT_GT(animator.value(), before);
    EXPECT_LT(animator.value(), 1.2);
}

TEST_F(SpringAnimatorTest, RunsOnTheRealSteadyClockUntilSettled) {
    SpringAnimator animator(BramloTheme::Motion::snappy, [](double) {});
    int settled = 0;
    QObject::connect(&animator, &SpringAnimator::settled, [&settled] { ++settled; });
    animator.animateTo(1);
    EXPECT_TRUE(animator.isAnimating());
    testing::processEventsUntil([&] { return settled > 0; });
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(animator.value(), 1.0);
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(SpringAnimatorTest, ReduceMotionTurnsTheSpringIntoAShortLinearFade) {
    Appearance::shared().setReduceMotion(true);
    ManualTime time;
    std::vector<double> values;
    SpringAnimator animator(BramloTheme::Motion::bouncy, [&values](double v) { values.push_back(v); });
    animator.setTimeSource(time.source());
    animator.animateTo(1);
    EXPECT_TRUE(animator.isFading());
    time.now += std::chrono::microseconds(static_cast<int>(SpringAnimator::fadeDuration * 1e6 / 2));
    animator.tick();
    EXPECT_NEAR(animator.value(), 0.5, 1e-6);
    time.now += 1s;
    animator.tick();
    EXPECT_EQ(animator.value(), 1.0);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_LE(*std::max_element(values.begin(), values.end()), 1.0);
}

class Scaled : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal scale MEMBER scale)
public:
    qreal scale = 1;
};

TEST_F(SpringAnimatorTest, AnimatesAQtPropertyAndJumps) {
    Scaled target;
    ManualTime time;
    SpringAnimator animator(BramloTheme::Motion::snappy, &target, "scale");
    animator.setTimeSource(time.source());
    EXPECT_EQ(animator.value(), 1.0);
    animator.animateTo(0.96);
    time.now += 40ms;
    animator.tick();
    EXPECT_LT(target.scale, 1.0);
    EXPECT_GT(target.scale, 0.96);
    animator.jumpTo(0.5);
    EXPECT_EQ(target.scale, 0.5);
    EXPECT_FALSE(animator.isAnimating());
    // Asking for where it already is starts nothing.
    animator.animateTo(0.5);
    EXPECT_FALSE(animator.isAnimating());
}

} // namespace
} // namespace bramlo

#include "SpringAnimatorTests.moc"
