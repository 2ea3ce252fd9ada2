/*
 * Checks how tweens turn stepped time into values: easing, delays, loops, relative ends, zero
 * durations, time scale and rejected input. A test starts a tween through the fixture's tweens
 * object, advances it by hand with step or engine.frame, and reads back what the setter last
 * wrote. The shared value member receives the float tweens, while mover and placement show the
 * effect on an object. Step sizes are picked so that the expected numbers can be worked out by
 * hand, and an activeCount of zero shows that a finished tween has been dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/services/Log.h"

namespace {

using engine::Ease;
using engine::LogLevel;
using engine::LoopType;
using engine::Vec3;

class TweenTimingTest : public TweenFixture {
protected:
    // The setter captures this and writes to value, so two tracked tweens running at once would
    // overwrite each other. Linear easing keeps the arithmetic plain: 0 to 10 over 1 s gives 2.5
    // after 0.25 s.
    engine::Tween track(float from, float to, float duration) {
        return tweens.value(from, to, duration, [this](float v) { value = v; })
            .setEase(Ease::Linear);
    }
    // Starts outside the ranges the tweens cover, so a test can tell "setter not called yet" from
    // a written 0.
    float value = -1.0f;
};

TEST_F(TweenTimingTest, ValueFollowsTheEaseOverTheDuration) {
    // Out-quad is 1 - (1 - t)^2: t = 0.5 gives 0.75, so 7.5, and t = 0.75 gives 0.9375, so 9.375.
    // The end is compared exactly because a finished tween must land on it without rounding error.
    tweens.value(0.0f, 10.0f, 1.0f, [this](float v) { value = v; });  // default out-quad
    tweens.step(0.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    tweens.step(0.25f);
    EXPECT_FLOAT_EQ(value, 9.375f);
    tweens.step(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTimingTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.move(mover, Vec3(10, 0, 0), 1.0f).setDelay(0.5f).setEase(Ease::Linear);
    tweens.step(0.25f);
    EXPECT_EQ(placement.position(), Vec3(0, 0, 0));
    placement.setPosition(Vec3(4, 1, 0));
    tweens.step(0.25f);  // the delay is over: the tween starts from where the object is now
    EXPECT_EQ(placement.position(), Vec3(4, 1, 0));
    // Halfway from (4, 1, 0) to (10, 0, 0) is (7, 0.5, 0). A start captured at creation would give
    // x = 5 and y = 0 instead.
    tweens.step(0.5f);
    EXPECT_FLOAT_EQ(placement.position().x, 7.0f);
    EXPECT_FLOAT_EQ(placement.position().y, 0.5f);
}

TEST_F(TweenTimingTest, TimeLeftOverFromTheDelayAdvancesTheTween) {
    track(0.0f, 10.0f, 1.0f).setDelay(0.5f);
    // Of the 0.75 s, 0.5 s uses up the delay and the remaining 0.25 s must still count, giving 2.5
    // rather than 0.
    tweens.step(0.75f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTimingTest, YoyoRunsThereAndBack) {
    int completions = 0;
    track(0.0f, 10.0f, 1.0f).setLoops(2, LoopType::Yoyo).onComplete([&] { ++completions; });
    std::vector<float> path;
    for (int i = 0; i < 4; ++i) {
        tweens.step(0.5f);
        path.push_back(value);
    }
    EXPECT_EQ(path, (std::vector<float>{5.0f, 10.0f, 5.0f, 0.0f}));
    EXPECT_EQ(completions, 1);
    // A step after the end must neither start a third loop nor move the value off 0.
    tweens.step(0.5f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTimingTest, RestartLoopsBeginAgainFromTheStart) {
    track(0.0f, 10.0f, 1.0f).setLoops(3);
    // 1.25 s is one full loop plus 0.25 s of the second. The next step brings the total to 2.75 s,
    // which skips over the end of the second loop and lands at 0.75 of the third.
    tweens.step(1.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tweens.step(1.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_EQ(tweens.activeCount(), 1u);
    tweens.step(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

struct LoopCase {
    int loops;
    LoopType type;
    float finalValue;
};

// Running out and completing early must agree on where the last loop ends.
TEST_F(TweenTimingTest, LoopsEndWhereTheLastLoopEnds) {
    // A yoyo with an even loop count finishes back at 0 and one with an odd count at 10, while
    // restart loops finish at 10 whatever the count.
    const LoopCase cases[] = {{1, LoopType::Yoyo, 10.0f},
                              {2, LoopType::Yoyo, 0.0f},
                              {3, LoopType::Yoyo, 10.0f},
                              {2, LoopType::Restart, 10.0f}};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.loops);
        track(0.0f, 10.0f, 1.0f).setLoops(c.loops, c.type);
        tweens.step(0.5f);
        // Overshoots the longest case, 3 s, by far, so the surplus time must not leak into the
        // final value.
        tweens.step(10.0f);
        EXPECT_EQ(value, c.finalValue);

        engine::Tween early = track(0.0f, 10.0f, 1.0f).setLoops(c.loops, c.type);
        tweens.step(0.3f);
        // At 0.3 s the first loop is still running, so complete has to work out the end of the
        // last loop and not just that of the current one.
        early.complete();
        EXPECT_EQ(value, c.finalValue);
        EXPECT_FALSE(early.isActive());
    }
}

TEST_F(TweenTimingTest, RelativeAddsTheEndToTheStartValue) {
    placement.setPosition(Vec3(1, 2, 3));
    tweens.move(mover, Vec3(10, 0, -1), 1.0f).setRelative();
    track(5.0f, 3.0f, 1.0f).setRelative();
    float property = 2.0f;
    tweens
        .property(
            mover, [&] { return property; }, [&](float v) { property = v; }, 0.5f, 1.0f)
        .setRelative()
        .setDelay(0.5f);
    // Uses up half of the property tween's delay, so the change to 4 below still comes before its
    // start is read. Its end is then 4 + 0.5 = 4.5, not 2.5.
    tweens.step(0.25f);
    property = 4.0f;  // read when the delay ends, not when the tween was made
    tweens.step(2.0f);
    EXPECT_EQ(placement.position(), Vec3(11, 2, 2));
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(property, 4.5f);
}

TEST_F(TweenTimingTest, ZeroDurationLandsOnTheEndAtTheFirstStep) {
    int completions = 0;
    track(0.0f, 5.0f, 0.0f).onComplete([&] { ++completions; });
    // Creating the tween must not call the setter, even with no duration to wait for; the value
    // arrives with the first step.
    EXPECT_EQ(value, -1.0f);
    tweens.step(0.01f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);

    // Four yoyo loops of no length still count as four, so the value ends at the start, 0. The 5
    // left by the first part shows that this write took place.
    track(0.0f, 5.0f, 0.0f).setLoops(4, LoopType::Yoyo);
    tweens.step(0.01f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTimingTest, TimeScaleZeroFreezesEveryTween) {
    track(0.0f, 10.0f, 1.0f);
    // The time scale belongs to the engine's clock, so this test advances through engine.frame
    // instead of stepping the tweens directly.
    engine.frame(0.25f);
    const float before = value;
    tweens.move(mover, Vec3(6, 0, 0), 1.0f).setDelay(0.1f);
    int instantCompletions = 0;
    tweens.value(0.0f, 1.0f, 0.0f, [](float) {}).onComplete([&] { ++instantCompletions; });
    engine.time().setTimeScale(0.0f);
    // 30 frames of 0.25 s would finish every tween here if the scale were ignored, including the
    // one without a duration.
    for (int i = 0; i < 30; ++i) engine.frame(0.25f);
    EXPECT_EQ(value, before);
    EXPECT_EQ(placement.position(), Vec3(0, 0, 0));  // the delay does not run down either
    EXPECT_EQ(instantCompletions, 0);
    engine.time().setTimeScale(1.0f);
    // The value goes on from 2.5 to 5, so the frozen time was not saved up. The same frame spends
    // 0.1 s on the mover's delay and leaves 0.15 s of movement.
    engine.frame(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_GT(placement.position().x, 0.0f);
    EXPECT_EQ(instantCompletions, 1);
}

TEST_F(TweenTimingTest, IntValuesRoundAndLandExactly) {
    std::vector<int> seen;
    tweens.value(0, 10, 1.0f, [&](int v) { seen.push_back(v); }).setEase(Ease::Linear);
    tweens.step(0.26f);
    tweens.step(0.5f);
    tweens.step(0.24f);
    // 2.6 rounds to 3 and 7.6 to 8, where truncation would give 2 and 7. Three entries for three
    // steps also show that the setter runs once a step.
    EXPECT_EQ(seen, (std::vector<int>{3, 8, 10}));
}

TEST_F(TweenTimingTest, ColourPropertyGoesFromTheGetterToTheEnd) {
    engine::Color colour(1, 0, 0, 1);
    tweens
        .colorProperty(
            mover, [&] { return colour; }, [&](const engine::Color& c) { colour = c; },
            engine::Color(0, 0, 1, 0), 1.0f)
        .setEase(Ease::Linear);
    // Alpha is interpolated along with red and blue, from 1 down to 0.5 at the halfway point.
    tweens.step(0.5f);
    EXPECT_EQ(colour, engine::Color(0.5f, 0, 0.5f, 0.5f));
    tweens.step(0.5f);
    EXPECT_EQ(colour, engine::Color(0, 0, 1, 0));
}

TEST_F(TweenTimingTest, BadInputIsLoggedAndHandledSanely) {
    engine::Log::setConsoleEnabled(false);
    engine::LogRecorder log;
    // An empty setter yields an inactive handle and adds nothing to the active tweens, so callers
    // can still use the returned object.
    const engine::Tween noSetter = tweens.value(0.0f, 1.0f, 1.0f, engine::FloatSetter{});
    EXPECT_FALSE(noSetter.isActive());
    EXPECT_TRUE(log.contains(LogLevel::Error, "without a setter"));
    EXPECT_EQ(tweens.activeCount(), 0u);

    // Three bad values in one chain each get a warning of their own, and the tween stays usable.
    track(0.0f, 3.0f, -2.0f).setLoops(0).setDelay(-1.0f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "duration"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "loop count"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "delay"));
    tweens.step(0.01f);  // plays once, at once
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
    // The checks above are EXPECTs, which do not leave the test on failure, so the console is
    // switched back on for later tests.
    engine::Log::setConsoleEnabled(true);
}

}  // namespace
