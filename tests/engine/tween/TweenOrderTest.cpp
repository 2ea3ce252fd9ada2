#include "TweenFixture.h"

#include <vector>

namespace {

class TweenOrderTest : public TweenFixture {};

// A shrink and a completion that restores the size end in the same step (the orb shift after a
// shot does this): the completion must have the last word whichever slots the two tweens took.
TEST_F(TweenOrderTest, CompletionsRunAfterEveryTweenOfTheStepHasItsValue) {
    for (int layout = 0; layout < 4; ++layout) {
        // Recycled slots come back in some order of their own; vary it.
        for (int i = 0; i < layout; ++i) tweens.value(0.0f, 1.0f, 0.01f, [](float) {});
        tweens.step(0.02f);
        for (bool shrinkFirst : {true, false}) {
            placement.setLocalScale(engine::Vec3(1));
            auto shrink = [&] { tweens.scale(mover, 0.01f, 0.1f); };
            auto restore = [&] {
                tweens.localMoveZ(mover, 1.0f, 0.1f).onComplete([this] {
                    placement.setLocalScale(engine::Vec3(0.75f));
                });
            };
            if (shrinkFirst) {
                shrink();
                restore();
            } else {
                restore();
                shrink();
            }
            for (int frame = 0; frame < 10; ++frame) tweens.step(0.0125f);
            EXPECT_FLOAT_EQ(placement.localScale().x, 0.75f)
                << "layout " << layout << " shrink first " << shrinkFirst;
        }
    }
}

}  // namespace

namespace {

class DelayedStepOrderTest : public TweenFixture {
protected:
    // Frees `count` slots in the order they end, so the next tweens reuse them back to front.
    void scrambleFreeSlots(int count) {
        for (int i = 0; i < count; ++i) tweens.value(0.0f, 1.0f, 0.01f * (count - i), [](float) {});
        for (int i = 0; i < count; ++i) tweens.step(0.01f);
    }
};

// A boost's end starts its shake before it clears the boost, both after the same second: the
// shake must still see the boost, whichever slots the two steps took. (Frames of 1/64 s keep the
// sums exact, so the three really end in one frame.)
TEST_F(DelayedStepOrderTest, StepsEndingInTheSameFrameRunInTheOrderTheyWereStarted) {
    struct Case {
        const char* name;
        float delays[3];  // of steps started 0, 1, 2 (in that order)
        float startGap;   // seconds stepped between starting one and the next
    };
    const Case cases[] = {{"equal delays started together", {1.0f, 1.0f, 1.0f}, 0.0f},
                          {"later starts with shorter delays", {1.0f, 0.75f, 0.5f}, 0.25f}};
    for (const Case& c : cases) {
        for (int layout = 0; layout < 4; ++layout) {
            SCOPED_TRACE(testing::Message() << c.name << ", layout " << layout);
            scrambleFreeSlots(layout);
            std::vector<int> ran;
            for (int step = 0; step < 3; ++step) {
                tweens.delay(mover, c.delays[step], [&ran, step] { ran.push_back(step); });
                if (c.startGap > 0.0f && step < 2) tweens.step(c.startGap);
            }
            for (int frame = 0; frame < 90 && ran.size() < 3; ++frame) tweens.step(1.0f / 64.0f);
            EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
        }
    }
}

}  // namespace
