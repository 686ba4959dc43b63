#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/ui/AnimatedValue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Transition.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenfold::platform::ui {
namespace {

TEST(TimingCurve, AnswersKnownValuesOfTheStandardCurves) {
    struct Case {
        TimingCurve curve;
        double x;
        double expected;
    };
    const Case cases[] = {
        {TimingCurve::linear(), 0.3, 0.3},
        {TimingCurve::easeInOut(), 0.5, 0.5},
        {TimingCurve::standard(), 0.5, 0.8024033877},
        {TimingCurve::easeIn(), 0.5, 0.3153568},
        {TimingCurve::easeOut(), 0.5, 0.6846432},
        // The ends are exact and the time fraction is clamped.
        {TimingCurve::standard(), 0, 0},
        {TimingCurve::standard(), 1, 1},
        {TimingCurve::easeIn(), -0.5, 0},
        {TimingCurve::easeIn(), 7, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.progress(c.x), c.expected, 1e-5) << c.x;
}

TEST(TimingCurve, StaysMonotonicWhereNewtonsMethodStalls) {
    // A zero slope at the start (x1 = 0) and a nearly vertical middle both defeat Newton's method alone.
    for (const TimingCurve curve :
         {TimingCurve::easeOut(), TimingCurve(0, 0.9, 1, 0.1), TimingCurve(0.9, 0, 0.1, 1)}) {
        double previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const double y = curve.progress(i / 1000.0);
            EXPECT_GE(y, previous - 1e-6) << i;
            previous = y;
        }
        EXPECT_EQ(curve.progress(1), 1);
    }
}

TEST(Spring, DampingFractionDecidesOvershootAndTheEndIsExact) {
    const Spring critical(1.0, 1.0);
    // 1 − e^(−2π)(1 + 2π) one response after release.
    EXPECT_NEAR(critical.progress(1.0), 0.986403, 1e-5);
    double peak = 0;
    for (double t = 0; t < critical.settlingDuration(); t += 0.01)
        peak = std::max(peak, critical.progress(t));
    EXPECT_LE(peak, 1.0);

    const Spring bouncy(0.5, 0.5);
    peak = 0;
    for (double t = 0; t < bouncy.settlingDuration(); t += 0.005)
        peak = std::max(peak, bouncy.progress(t));
    EXPECT_GT(peak, 1.1);
    EXPECT_EQ(bouncy.progress(bouncy.settlingDuration()), 1.0);

    const Spring overdamped(0.4, 2.0);
    EXPECT_GT(overdamped.settlingDuration(), Spring(0.4, 1.0).settlingDuration());
    EXPECT_LT(overdamped.progress(0.2), Spring(0.4, 1.0).progress(0.2));

    // An undamped spring still ends.
    EXPECT_LE(Spring(0.3, 0).settlingDuration(), 10.0);
}

// The settling time is the last moment, on a 1/600 s grid scanned back from 10 s, when the spring is still
// 1/1000 or more from its target. These are that scan's answers evaluated at every grid point: the strip's
// own springs, each damping regime with its edges (undamped, just either side of critical, strongly
// overdamped), one that settles within the first step and two held at the 10 s cap.
TEST(Spring, SettlingTimesAreTheFullScansAtEveryDamping) {
    struct Case {
        TimeInterval response;
        double dampingFraction;
        TimeInterval settling;
    };
    const Case cases[] = {
        {0.28, 0.82, 0.38499999999924917},
        {0.3, 0.8, 0.40499999999924896},
        {0.22, 0.5, 0.44499999999924855},
        {1.0, 1.0, 1.4699999999992703},
        {0.5, 0.5, 1.0116666666659264},
        {0.4, 2.0, 1.6599999999992747},
        {0.3, 0.0, 10.0},
        {0.05, 0.02, 2.7283333333325359},
        {0.2, 0.999, 0.29333333333258343},
        {0.2, 1.001, 0.29499999999925008},
        {0.0, 0.7, 0.0},
        {2.0, 0.1, 10.0},
        {0.35, 5.0, 3.8149999999990829},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Spring(c.response, c.dampingFraction).settlingDuration(), c.settling, 1e-9)
            << c.response << ", " << c.dampingFraction;
}

TEST(AnimatedValue, RunsOnTheInjectedClockAndRetargetsFromWhatIsShown) {
    VirtualClock clock;
    AnimatedValue<double> value(clock, 0);
    value.set(100, Animation::linear(1.0));
    EXPECT_TRUE(value.isAnimating());
    clock.advance(0.25);
    EXPECT_NEAR(value.value(), 25, 1e-6);

    // Mid-flight, a new target starts from 25, not from the old start or end.
    value.set(0, Animation::linear(0.5));
    EXPECT_NEAR(value.value(), 25, 1e-6);
    clock.advance(0.25);
    EXPECT_NEAR(value.value(), 12.5, 1e-6);
    clock.advance(0.25);
    EXPECT_NEAR(value.value(), 0, 1e-6);
    EXPECT_FALSE(value.isAnimating());

    AnimatedValue<Rect> frame(clock, Rect(0, 0, 10, 10));
    frame.set(Rect(10, 20, 30, 40));
    EXPECT_EQ(frame.value(), Rect(10, 20, 30, 40));
}

// The virtual clock, counting how often its media time is read.
class CountingClock final : public Clock {
public:
    TimeInterval uptime() const override { return clock.uptime(); }
    TimeInterval mediaTime() const override {
        ++reads;
        return clock.mediaTime();
    }
    Date now() const override { return clock.now(); }
    void sleep(TimeInterval interval) override { clock.sleep(interval); }

    VirtualClock clock;
    mutable int reads = 0;
};

// Once its animation is over a value is its target without asking the clock (the strip reads hundreds of
// them every frame), and a new animation runs from that target on the clock again.
TEST(AnimatedValue, AFinishedAnimationIsReadWithoutTheClockAndANewOneRunsFromItsEnd) {
    CountingClock clock;
    AnimatedValue<double> value(clock, 0);
    value.set(100, Animation::linear(1.0));
    clock.clock.advance(1.0);
    EXPECT_EQ(value.value(), 100);
    const int reads = clock.reads;
    EXPECT_EQ(value.value(), 100);
    EXPECT_FALSE(value.isAnimating());
    EXPECT_EQ(clock.reads, reads);

    value.set(50, Animation::linear(1.0));
    EXPECT_TRUE(value.isAnimating());
    clock.clock.advance(0.5);
    EXPECT_NEAR(value.value(), 75, 1e-6);
    EXPECT_GT(clock.reads, reads);
}

TEST(Transition, DeliversFramesThenCompletesOnceAndStopsWhenDestroyed) {
    VirtualClock clock;
    VirtualScheduler scheduler(clock);
    std::vector<double> frames;
    int completions = 0;
    {
        Transition transition(scheduler, clock);
        transition.start(
            Animation::linear(0.1), [&](double p) { frames.push_back(p); }, [&] { ++completions; });
        scheduler.advance(1.0);
        EXPECT_FALSE(transition.isRunning());
        ASSERT_GE(frames.size(), 6u);
        EXPECT_EQ(frames.front(), 0);
        EXPECT_EQ(frames.back(), 1);
        EXPECT_EQ(completions, 1);

        frames.clear();
        transition.start(
            Animation::linear(1.0), [&](double p) { frames.push_back(p); }, [&] { ++completions; });
        scheduler.advance(0.1);
    }
    const auto seen = frames.size();
    scheduler.advance(2.0);
    EXPECT_EQ(frames.size(), seen);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace wrenfold::platform::ui
