#include "TweenFixture.h"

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
