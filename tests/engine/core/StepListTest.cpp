#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::Behaviour;
using engine::GameObject;

std::vector<std::string> journal;

// Records its updates and runs an action in its first one.
class Stepper : public Behaviour {
public:
    std::function<void()> onFirstUpdate;
    void Update() override {
        journal.push_back(gameObject().name());
        if (auto action = std::exchange(onFirstUpdate, nullptr)) action();
    }
};

// Five behaviours woken in the order A to E; every one has started after the first frame.
class StepListTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            GameObject& object = engine.world().createObject(name);
            steppers.push_back(&object.addComponent<Stepper>());
        }
        frame();
        journal.clear();
    }
    void frame() { engine.frame(1.0f / 60.0f); }
    Stepper& stepper(char name) { return *steppers[static_cast<std::size_t>(name - 'A')]; }
    engine::Engine engine{7};
    std::vector<Stepper*> steppers;
};

TEST_F(StepListTest, SwitchedOffBehavioursAreLeftOutAndComeBackInWakeOrder) {
    stepper('B').setEnabled(false);
    stepper('D').gameObject().setActive(false);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C", "E"}));
    journal.clear();
    stepper('D').gameObject().setActive(true);
    stepper('B').setEnabled(true);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

// A paused behaviour takes no Update step, however it is switched off and on meanwhile, and comes
// back in its place once resumed; a step that pauses or resumes another acts as switching it does.
TEST_F(StepListTest, APausedBehaviourTakesNoUpdateUntilResumedAndKeepsItsPlace) {
    using Names = std::vector<std::string>;
    stepper('B').setUpdatesPaused(true);
    stepper('D').setUpdatesPaused(true);
    stepper('E').setEnabled(false);
    stepper('E').setUpdatesPaused(true);
    frame();
    EXPECT_EQ(journal, (Names{"A", "C"}));

    journal.clear();
    stepper('D').gameObject().setActive(false);
    stepper('D').gameObject().setActive(true);
    stepper('E').setEnabled(true);
    frame();
    EXPECT_EQ(journal, (Names{"A", "C"})) << "switched off and on, still paused";

    journal.clear();
    stepper('E').setUpdatesPaused(false);
    stepper('B').setUpdatesPaused(false);
    frame();
    EXPECT_EQ(journal, (Names{"A", "B", "C", "E"}));

    journal.clear();
    stepper('A').onFirstUpdate = [this] { stepper('D').setUpdatesPaused(false); };
    stepper('C').onFirstUpdate = [this] { stepper('C').setUpdatesPaused(true); };
    stepper('E').onFirstUpdate = [this] { stepper('B').setUpdatesPaused(true); };
    frame();
    EXPECT_EQ(journal, (Names{"A", "B", "C", "D", "E"})) << "each change is seen after its step";
    journal.clear();
    frame();
    EXPECT_EQ(journal, (Names{"A", "D", "E"}));
}

// What a step switches on or off takes effect in the same pass for behaviours after the running
// one, and in the next pass for those before it.
struct Toggle {
    const char* name;
    char runner;
    char target;
    bool on;
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
};

class StepListToggleTest : public StepListTest, public testing::WithParamInterface<Toggle> {};

TEST_P(StepListToggleTest, TakesEffectAsInWakeOrder) {
    const Toggle& t = GetParam();
    if (t.on) stepper(t.target).setEnabled(false);
    Stepper& target = stepper(t.target);
    stepper(t.runner).onFirstUpdate = [&target, on = t.on] { target.setEnabled(on); };
    frame();
    EXPECT_EQ(journal, t.thisFrame);
    journal.clear();
    frame();
    EXPECT_EQ(journal, t.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepListToggleTest,
    testing::Values(
        Toggle{"LaterOneOff", 'B', 'D', false, {"A", "B", "C", "E"}, {"A", "B", "C", "E"}},
        Toggle{"LaterOneOn", 'B', 'D', true, {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}},
        Toggle{"EarlierOneOff", 'D', 'B', false, {"A", "B", "C", "D", "E"}, {"A", "C", "D", "E"}},
        Toggle{"EarlierOneOn", 'D', 'B', true, {"A", "C", "D", "E"}, {"A", "B", "C", "D", "E"}},
        Toggle{"ItselfOff", 'C', 'C', false, {"A", "B", "C", "D", "E"}, {"A", "B", "D", "E"}}),
    [](const testing::TestParamInfo<Toggle>& param) { return std::string(param.param.name); });

// A step that switches off a later behaviour's object, or the holder above it, leaves that
// behaviour out of the same pass.
TEST_F(StepListTest, ALaterObjectOrItsHolderSwitchedOffInAStepIsLeftOutOfThatPass) {
    GameObject& holder = engine.world().createObject("Holder");
    stepper('D').transform().setParent(&holder.transform(), false);
    stepper('B').onFirstUpdate = [&holder] { holder.setActive(false); };
    stepper('C').onFirstUpdate = [this] { stepper('E').gameObject().setActive(false); };
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(StepListTest, SwitchedOffAndOnInItsOwnStepRunsOnce) {
    Stepper& c = stepper('C');
    c.onFirstUpdate = [&c] {
        c.setEnabled(false);
        c.setEnabled(true);
    };
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(StepListTest, DestroyedBehaviourStepsNoMoreAndTheRestKeepTheirOrder) {
    Stepper& b = stepper('B');
    stepper('A').onFirstUpdate = [&b] { b.gameObject().world().destroy(b.gameObject()); };
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C", "D", "E"}));
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C", "D", "E"}));
}

// Switched off and on in runs, in wake order and out of it, with new behaviours woken between:
// after each round the pass runs exactly those switched on, in the order they woke.
TEST_F(StepListTest, EveryMixOfSwitchesLeavesOutExactlyTheOnesSwitchedOff) {
    for (const char* name : {"F", "G", "H", "I", "J", "K", "L"}) {
        steppers.push_back(&engine.world().createObject(name).addComponent<Stepper>());
    }
    frame();
    const std::vector<std::vector<char>> rounds{
        {'A', 'B', 'C', 'D'}, {'D', 'C', 'B', 'A'},           {'K', 'B', 'E', 'C'},
        {'L', 'L', 'A', 'H'}, {'B', 'D', 'F', 'H', 'J', 'L'}, {'L', 'J', 'H', 'F', 'D', 'B'}};
    std::vector<bool> on(steppers.size(), true);
    for (const auto& round : rounds) {
        for (const char name : round) {
            const auto i = static_cast<std::size_t>(name - 'A');
            on[i] = !on[i];
            stepper(name).setEnabled(on[i]);
        }
        journal.clear();
        frame();
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < steppers.size(); ++i) {
            if (on[i]) expected.push_back(steppers[i]->gameObject().name());
        }
        EXPECT_EQ(journal, expected);
    }
}

}  // namespace
