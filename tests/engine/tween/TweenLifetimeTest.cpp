#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

// A float tween that writes its value and logs its callbacks.
struct Watched {
    float value = -1.0f;
    int updates = 0;
    int completions = 0;
};

class TweenLifetimeTest : public TweenFixture {
protected:
    Tween watch(Watched& w, float duration = 1.0f) {
        return tweens.value(0.0f, 10.0f, duration, [&w](float v) { w.value = v; })
            .setEase(Ease::Linear)
            .onUpdate([&w] { ++w.updates; })
            .onComplete([&w] { ++w.completions; });
    }
};

struct Ending {
    const char* how;
    std::function<int(engine::TweenEngine&, engine::GameObject&, Tween&)> end;
};

const std::vector<Ending> kCompletes{
    {"by target", [](auto& t, auto& target, auto&) { return t.complete(target); }},
    {"by int id", [](auto& t, auto&, auto&) { return t.complete(7); }},
    {"by string id", [](auto& t, auto&, auto&) { return t.complete("pulse"); }},
    {"by handle", [](auto&, auto&, Tween& h) { return (h.complete(), 1); }},
};

const std::vector<Ending> kKills{
    {"by target", [](auto& t, auto& target, auto&) { return t.kill(target); }},
    {"by int id", [](auto& t, auto&, auto&) { return t.kill(7); }},
    {"by string id", [](auto& t, auto&, auto&) { return t.kill("pulse"); }},
    {"by handle", [](auto&, auto&, Tween& h) { return (h.kill(), 1); }},
};

// The matching tween is identified by target, int id or string id depending on the case; a
// bystander with a different target and ids must be left alone.
Tween tagForCase(Tween tween, const Ending& ending, engine::GameObject& target) {
    const std::string how = ending.how;
    if (how == "by target") tween.setTarget(target);
    if (how == "by int id") tween.setId(7);
    if (how == "by string id") tween.setId("pulse");
    return tween;
}

TEST_F(TweenLifetimeTest, CompleteJumpsToTheEndAndRunsCallbacks) {
    for (const Ending& ending : kCompletes) {
        SCOPED_TRACE(ending.how);
        Watched matched;
        Watched bystander;
        Tween handle = tagForCase(watch(matched).setDelay(0.5f), ending, mover);
        watch(bystander).setId(8).setId("other");
        tweens.step(0.25f);
        EXPECT_EQ(ending.end(tweens, mover, handle), 1);
        EXPECT_EQ(matched.value, 10.0f);
        EXPECT_EQ(matched.completions, 1);
        EXPECT_EQ(matched.updates, 1);
        EXPECT_FALSE(handle.isActive());
        EXPECT_EQ(bystander.completions, 0);
        tweens.step(0.25f);
        EXPECT_EQ(matched.updates, 1);  // gone for good
        tweens.killAll();
    }
}

TEST_F(TweenLifetimeTest, KillStopsWithoutCallbacks) {
    for (const Ending& ending : kKills) {
        SCOPED_TRACE(ending.how);
        Watched matched;
        Watched bystander;
        Tween handle = tagForCase(watch(matched), ending, mover);
        watch(bystander).setId(8).setId("other");
        tweens.step(0.25f);
        EXPECT_EQ(ending.end(tweens, mover, handle), 1);
        tweens.step(1.0f);
        EXPECT_EQ(matched.value, 2.5f);
        EXPECT_EQ(matched.updates, 1);
        EXPECT_EQ(matched.completions, 0);
        EXPECT_FALSE(handle.isActive());
        EXPECT_EQ(bystander.completions, 1);
    }
}

TEST_F(TweenLifetimeTest, BulkCallsCountEveryMatch) {
    Watched a, b, c;
    watch(a).setId(3);
    watch(b).setId(3);
    watch(c).setId(4);
    EXPECT_EQ(tweens.complete(3), 2);
    EXPECT_EQ(tweens.complete(3), 0);
    EXPECT_EQ(tweens.kill(4), 1);
    EXPECT_EQ(tweens.kill(4), 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, EndlessLoopsAreNotCompleted) {
    Watched endless;
    Tween handle = watch(endless).setLoops(-1, engine::LoopType::Yoyo).setId(1);
    tweens.step(0.5f);
    EXPECT_EQ(tweens.complete(1), 0);
    handle.complete();
    EXPECT_TRUE(handle.isActive());
    EXPECT_EQ(endless.completions, 0);
    tweens.step(1.0f);  // still running: now halfway back
    EXPECT_FLOAT_EQ(endless.value, 5.0f);
    tweens.step(100.25f);
    EXPECT_TRUE(handle.isActive());
    EXPECT_EQ(tweens.kill(1), 1);
    EXPECT_EQ(endless.completions, 0);
}

TEST_F(TweenLifetimeTest, DestroyedTargetKillsItsTweensSilently) {
    Watched property;
    int moveCallbacks = 0;
    watch(property).setTarget(mover);
    tweens.move(mover, Vec3(5, 0, 0), 1.0f).onUpdate([&] { ++moveCallbacks; }).onComplete([&] {
        ++moveCallbacks;
    });
    tweens.step(0.25f);
    engine.world().destroy(mover);
    tweens.step(0.25f);
    EXPECT_EQ(property.updates, 1);
    EXPECT_EQ(property.completions, 0);
    EXPECT_EQ(moveCallbacks, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
    engine.frame(0.25f);  // the object is freed; nothing may touch it any more
    tweens.step(1.0f);
    EXPECT_EQ(tweens.complete(1), 0);
}

TEST_F(TweenLifetimeTest, TargetDestroyedByAnEarlierCallbackInTheSameStep) {
    tweens.value(0.0f, 1.0f, 1.0f, [this](float) { engine.world().destroy(mover); });
    int moves = 0;
    tweens.moveX(mover, 3.0f, 1.0f).onUpdate([&] { ++moves; }).onComplete([&] { ++moves; });
    tweens.step(0.5f);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenLifetimeTest, TweensStartedInACallbackBeginOnTheNextStep) {
    Watched second;
    Watched first;
    watch(first, 0.5f).onComplete([&] {
        watch(second);
        ++first.completions;
    });
    tweens.step(0.5f);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.value, -1.0f);  // made during the step: not advanced by it
    tweens.step(0.25f);
    EXPECT_EQ(second.value, 2.5f);
}

// However many run at once, in a pool grown past one chunk or in slots given back and handed out
// again, every tween is stepped: those with callbacks and plain values alike.
TEST_F(TweenLifetimeTest, EveryRunningTweenIsSteppedWhateverItsSlot) {
    for (const std::size_t count : {1u, 128u, 129u, 300u, 2u}) {
        SCOPED_TRACE(count);
        std::vector<Watched> watched(count);
        for (std::size_t i = 0; i < count; ++i) {
            Watched& w = watched[i];
            if (i % 2 == 0) {
                watch(w);
            } else {
                tweens.value(0.0f, 10.0f, 1.0f, [&w](float v) { w.value = v; })
                    .setEase(Ease::Linear);
            }
        }
        tweens.step(0.5f);
        for (const Watched& w : watched) EXPECT_EQ(w.value, 5.0f);
        tweens.killAll();
    }
}

// Slots left empty between running tweens, across groups of slots and chunks, are skipped: the
// rest still update in the order they were made, and a slot handed out again steps in its place.
TEST_F(TweenLifetimeTest, UpdatesKeepTheOrderOfTheSlotsAcrossEmptyOnes) {
    constexpr int kCount = 300;
    std::vector<int> updated;
    std::vector<Tween> handles;
    for (int i = 0; i < kCount; ++i) {
        handles.push_back(tweens.value(0.0f, 1.0f, 1.0f, [](float) {}).onUpdate([&updated, i] {
            updated.push_back(i);
        }));
    }
    std::vector<int> expected;
    for (int i = 0; i < kCount; ++i) {
        if (i % 3 == 0 || (i >= 60 && i < 140)) {
            handles[i].kill();
        } else {
            expected.push_back(i);
        }
    }
    tweens.step(0.1f);
    EXPECT_EQ(updated, expected);

    // The step gave the killed slots back: a new tween takes one and is stepped once, among
    // the survivors in their order.
    updated.clear();
    tweens.value(0.0f, 1.0f, 1.0f, [](float) {}).onUpdate([&updated] { updated.push_back(-1); });
    tweens.step(0.1f);
    EXPECT_EQ(std::count(updated.begin(), updated.end(), -1), 1);
    std::erase(updated, -1);
    EXPECT_EQ(updated, expected);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillAndCompleteOtherTweensAndTheirOwn) {
    Watched killer, victim, finisher, finished, suicidal;
    Tween victimHandle;
    Tween finishedHandle;
    Tween suicidalHandle;
    watch(killer).onUpdate([&] { victimHandle.kill(); });
    watch(finisher).onUpdate([&] { finishedHandle.complete(); });
    suicidalHandle = watch(suicidal).onUpdate([&] {
        ++suicidal.updates;
        suicidalHandle.kill();
    });
    // Made after the others so that they sit later in the pool and the step reaches them after.
    victimHandle = watch(victim);
    finishedHandle = watch(finished);
    tweens.step(0.25f);
    EXPECT_EQ(victim.updates, 0);
    EXPECT_EQ(finished.value, 10.0f);
    EXPECT_EQ(finished.completions, 1);
    EXPECT_EQ(suicidal.updates, 1);
    tweens.step(1.0f);
    EXPECT_EQ(victim.updates + victim.completions, 0);
    EXPECT_EQ(finished.completions, 1);
    EXPECT_EQ(suicidal.completions, 0);
    EXPECT_EQ(killer.completions, 1);
}

TEST_F(TweenLifetimeTest, ATweenMayCompleteItselfFromItsUpdate) {
    Watched self;
    Tween handle;
    handle = watch(self).onUpdate([&] {
        ++self.updates;
        handle.complete();
    });
    tweens.step(0.25f);
    EXPECT_EQ(self.value, 10.0f);
    EXPECT_EQ(self.updates, 2);  // the step's update, then the completion's
    EXPECT_EQ(self.completions, 1);
}

TEST_F(TweenLifetimeTest, RestartingOnCompletionDoesNotLoopForever) {
    int restarts = 0;
    std::function<void()> pulse = [&] {
        ++restarts;
        tweens.value(0.0f, 1.0f, 1.0f, [](float) {}).setId("pulse").onComplete([&] { pulse(); });
    };
    pulse();
    EXPECT_EQ(tweens.complete("pulse"), 1);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenLifetimeTest, RecycledSlotsKeepNothingOfTheirOldTween) {
    Watched old;
    Tween stale = watch(old, 0.1f).setId(5).setTarget(mover);
    tweens.step(0.2f);
    EXPECT_FALSE(stale.isActive());
    EXPECT_EQ(old.completions, 1);
    float value = 0.0f;
    Tween reused = tweens.value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                       .setEase(Ease::Linear);  // takes the freed slot
    stale.setEase(Ease::OutBack).setLoops(-1).setId(6);
    stale.kill();
    stale.complete();
    EXPECT_TRUE(reused.isActive());
    EXPECT_EQ(tweens.kill(5) + tweens.kill(6) + tweens.kill(mover), 0);
    tweens.step(0.5f);
    EXPECT_EQ(value, 5.0f);
    tweens.step(0.5f);
    EXPECT_EQ(old.updates + old.completions, 2);  // none of the old callbacks ran again
    EXPECT_FALSE(Tween().isActive());
}

}  // namespace

namespace {

TEST_F(TweenFixture, DelayRunsItsActionOnceAfterItsSecondsWithoutTouchingTheOwner) {
    placement.setPosition(Vec3(3.0f, 4.0f, 5.0f));
    int runs = 0;
    tweens.delay(mover, 0.5f, [&runs] { ++runs; });
    tweens.step(0.49f);
    EXPECT_EQ(runs, 0);
    tweens.step(0.02f);
    EXPECT_EQ(runs, 1);
    tweens.step(1.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(placement.position(), Vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, DelayDiesUnrunWithItsOwner) {
    int runs = 0;
    tweens.delay(mover, 0.5f, [&runs] { ++runs; });
    engine.world().destroy(mover);
    engine.frame(0.0f);  // the destroy takes effect at the end of a frame
    tweens.step(1.0f);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, DelayOfAnOwnerThatIsKilledNeverRuns) {
    int runs = 0;
    tweens.delay(mover, 0.5f, [&runs] { ++runs; });
    EXPECT_EQ(tweens.kill(mover), 1);
    tweens.step(1.0f);
    EXPECT_EQ(runs, 0);
}

}  // namespace
