/*
 * Records each lifecycle call of a small Recorder component in a global journal and compares the
 * order with what the engine promises. The fixture's scene builder makes objects A and B, each
 * with a Recorder; frame() then moves the engine on by one step. Creation, activation, copying,
 * destruction and scene loads are each followed through the journal or through Ref handles, which
 * tell whether an object still counts as present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/FieldVisitor.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Ref;

// Global because the engine creates the components, copies included, so a test has no chance to
// hand them a list. SetUp() clears it, since it outlives each fixture.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    bool spawnOnUpdate = false;

    void Awake() override { journal.push_back(gameObject().name() + ".Awake"); }
    void OnEnable() override { journal.push_back(gameObject().name() + ".OnEnable"); }
    void Start() override { journal.push_back(gameObject().name() + ".Start"); }
    void Update() override {
        journal.push_back(gameObject().name() + ".Update");
        if (spawnOnUpdate) {
            // Dropped before the copy is made, so one request gives one copy and the next Update
            // doesn't ask again.
            spawnOnUpdate = false;
            gameObject().world().instantiate(gameObject());
        }
    }
    void OnDisable() override { journal.push_back(gameObject().name() + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(gameObject().name() + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // The registry is a single shared instance and SetUp() runs before each test, so the same
        // name is registered again and again; that has to stay harmless.
        engine::ComponentTypes::instance().add<Recorder>("Recorder");
        engine.setSceneBuilder([](engine::World& world, const std::string&) {
            for (const char* label : {"A", "B"}) {
                auto& object = world.createObject(label);
                object.addComponent<Recorder>();
            }
        });
    }
    void frame() { engine.frame(1.0f / 60.0f); }
    Engine engine{7};
};

TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeAnyStart) {
    engine.loadScene("Game");
    frame();
    // Awake and OnEnable come in pairs, object by object, while Start and Update each go through
    // all objects before the next phase begins.
    const std::vector<std::string> expected{"A.Awake", "A.OnEnable", "B.Awake",  "B.OnEnable",
                                            "A.Start", "B.Start",    "A.Update", "B.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, CopyMadeDuringAFrameStartsInTheNext) {
    engine.loadScene("Game");
    engine.world().find("A")->getComponent<Recorder>()->spawnOnUpdate = true;
    frame();
    // The copy is made during A's Update, before B has had its turn. It wakes at once, but
    // B.Update closing the journal shows that it got no Update of its own in this frame.
    EXPECT_EQ(journal.back(), "B.Update");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A(Clone).Awake"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "A(Clone).Start"), journal.end());
    journal.clear();
    frame();
    ASSERT_FALSE(journal.empty());
    // Start comes ahead of the whole frame's updates, those of the older objects included.
    EXPECT_EQ(journal.front(), "A(Clone).Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesReadAbsentAtOnce) {
    engine.loadScene("Game");
    frame();
    GameObject* a = engine.world().find("A");
    Ref<GameObject> objectRef(a);
    Ref<Recorder> componentRef(a->getComponent<Recorder>());
    journal.clear();
    engine.world().destroy(*a);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(journal.empty()) << "destroy steps wait for the end of the frame";
    frame();
    // A gets no Update in the frame after destroy(), although it is still there: its OnDisable and
    // OnDestroy run once B has updated.
    const std::vector<std::string> expected{"B.Update", "A.OnDisable", "A.OnDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine.world().find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    engine.loadScene("Game");
    GameObject* a = engine.world().find("A");
    GameObject& child = engine.world().createObject("Child", &a->transform());
    Ref<GameObject> childRef(&child);
    engine.world().destroy(*a);
    // The child's handle goes dead together with the parent's destruction, before the frame that
    // removes them.
    EXPECT_FALSE(childRef);
    frame();
    EXPECT_EQ(engine.world().find("Child"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
    auto& object = engine.world().createObject("I");
    // Has to come before addComponent(): on an active object the Recorder would wake as soon as it
    // is attached.
    object.setActive(false);
    object.addComponent<Recorder>();
    frame();
    EXPECT_TRUE(journal.empty());
    object.setActive(true);
    frame();
    const std::vector<std::string> expected{"I.Awake", "I.OnEnable", "I.Start", "I.Update"};
    EXPECT_EQ(journal, expected);
}

// Switched off after waking but before its first frame (as the pool parks its copies), by its
// object or by itself: no start until switched on again, then exactly one.
TEST_F(LifecycleTest, SwitchedOffBeforeItsFirstFrameStartsOnceWhenSwitchedOnAgain) {
    for (const bool byObject : {true, false}) {
        SCOPED_TRACE(byObject ? "object inactive" : "behaviour disabled");
        journal.clear();
        auto& object = engine.world().createObject(byObject ? "O" : "D");
        // The object is active at this point, so the recorder wakes here and only its Start is
        // still due when it is switched off.
        auto& recorder = object.addComponent<Recorder>();
        auto switchTo = [&](bool on) {
            if (byObject) {
                object.setActive(on);
            } else {
                recorder.setEnabled(on);
            }
        };
        switchTo(false);
        frame();
        frame();
        const std::string name = object.name();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), name + ".Start"), 0);
        switchTo(true);
        frame();
        // Off and on again with no frame between: a recorder that has started must not be queued
        // for a second Start.
        switchTo(false);
        switchTo(true);
        frame();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), name + ".Start"), 1);
        // One Update for each of the two frames spent switched on, and none for the two spent off.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), name + ".Update"), 2);
        engine.world().destroy(object);
        frame();
    }
}

TEST_F(LifecycleTest, CopyRemapsHandlesIntoTheCopy) {
    struct Linker : Behaviour {
        Ref<GameObject> part;
        // Names the handle as a field, so code that knows nothing of Linker can reach it and
        // redirect it.
        void reflect(engine::FieldVisitor& v) override { v.field("part", part); }
    };
    engine::ComponentTypes::instance().add<Linker>("Linker");
    auto& root = engine.world().createAsset("Tmpl");
    auto& part = engine.world().createObject("Part", &root.transform());
    auto& outside = engine.world().createObject("Outside");
    // One handle points inside the copied tree and one outside it. The first must lead to the
    // copy's own part, the second must keep its target.
    root.addComponent<Linker>().part = Ref<GameObject>(&part);
    part.addComponent<Linker>().part = Ref<GameObject>(&outside);

    GameObject& copy = engine.world().instantiate(root);
    EXPECT_EQ(copy.name(), "Tmpl(Clone)");
    GameObject* copiedPart = &copy.transform().child(0)->gameObject();
    EXPECT_EQ(copy.getComponent<Linker>()->part.get(), copiedPart);
    EXPECT_EQ(copiedPart->getComponent<Linker>()->part.get(), &outside);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(root.activeInHierarchy()) << "templates never run";
}

TEST_F(LifecycleTest, SurvivorKeepsAcrossSceneLoads) {
    engine.loadScene("Game");
    auto& keeper = engine.world().createObject("Keeper");
    engine.world().dontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(&keeper);
    // Follows the object and not its name: after the reload there is an A again, but a new one, so
    // this handle has to read absent.
    Ref<GameObject> aRef(engine.world().find("A"));
    engine.requestSceneReload();
    frame();
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(aRef);
    EXPECT_NE(engine.world().find("A"), nullptr);
}

}  // namespace
