/*
 * Loads scenes, templates and data assets from fixture files and checks the objects, field values
 * and handles that come out, as well as the errors logged for bad input. Small component types
 * defined here stand in for real ones: their reflect methods name the fields to the loader, and
 * they must be registered before anything loads. Templates are kept as assets apart from the
 * scene, and many checks compare a template with its copies to show that each has its own values
 * and handles. The last test feeds damaged copies of good files to a new engine each round.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/FieldVisitor.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::Engine;
using engine::FieldVisitor;
using engine::GameObject;
using engine::LogLevel;
using engine::LogRecorder;
using engine::Ref;
using engine::SceneLoader;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace fs = std::filesystem;

// Built from the source directory given at compile time, so the tests find their files whatever
// directory they are run from.
const std::string kFixtures =
    (fs::path(ORBKART_SOURCE_DIR) / "tests/engine/data/fixtures").string();

enum class Mood { Calm, Angry, Sleepy };
// Must stay in the enumerators' order, since a name's index is its value: "Angry" is at index 1,
// which is Mood::Angry.
constexpr std::array<const char*, 3> kMoodNames{"Calm", "Angry", "Sleepy"};

// An interface that handles can name without naming a component type.
class Target {
public:
    virtual ~Target() = default;
};

// The one component here that is also a Target, so a Ref<Target> has to find it through that
// interface.
class Dummy : public Component, public Target {};

// A plain record, not a component. Its own reflect lets the visitor go down into it, both as a
// single field and as a list element, which is how an error can name 'Probe.route[1].at'.
struct Waypoint {
    Vec3 at{0.0f};
    Ref<GameObject> marker;
    std::vector<int> weights;

    void reflect(FieldVisitor& v) {
        v.field("at", at);
        v.field("marker", marker);
        v.field("weights", weights);
    }
};

// Carries one field of every kind the loader reads.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Vec4 tint{0.0f};
    Mood mood = Mood::Calm;
    std::vector<Mood> moods;
    std::vector<std::string> words;
    Waypoint home;
    std::vector<Waypoint> route;
    Ref<GameObject> buddy;
    Ref<Probe> peer;
    Ref<Target> target;
    Ref<GameObject> prefab;

    // The strings are the keys the files use. A key that is not named here is reported as "no such
    // field", so a new member can be loaded only once it is added to this list.
    void reflect(FieldVisitor& v) override {
        v.field("flag", flag);
        v.field("count", count);
        v.field("speed", speed);
        v.field("label", label);
        v.field("size", size);
        v.field("offset", offset);
        v.field("tint", tint);
        v.enumField("mood", mood, kMoodNames);
        v.enumList("moods", moods, kMoodNames);
        v.field("words", words);
        v.field("home", home);
        v.field("route", route);
        v.field("buddy", buddy);
        v.field("peer", peer);
        v.field("target", target);
        v.field("prefab", prefab);
    }
};

// Remembers what its handle showed when its creation step ran.
class Spy : public Behaviour {
public:
    Ref<GameObject> watched;
    std::string seenInAwake;

    // Copies the name at this moment, because looking at the handle after the load could not tell
    // whether it was already set when Awake ran.
    void Awake() override { seenInAwake = watched ? watched->name() : "nothing"; }
    void reflect(FieldVisitor& v) override { v.field("watched", watched); }
};

// The data that loadAsset fills in. It needs only a reflect method and is not attached to an
// object.
struct Level {
    Ref<GameObject> LevelPrefab;
    void reflect(FieldVisitor& v) { v.field("LevelPrefab", LevelPrefab); }
};

// The registry is a single shared instance, and this runs before each test, so the same names are
// added to it again and again.
void registerTestTypes() {
    auto& types = engine::ComponentTypes::instance();
    types.add<Probe>("Probe");
    types.add<Dummy>("Dummy");
    types.add<Spy>("Spy");
}

// Allows a small difference because values that pass through a rotation are rounded; an exact
// comparison could fail on a correct result.
void expectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        engine::Log::setConsoleEnabled(false);
        loader.resources().setRoot(kFixtures);
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    // Throws when nothing is found, since a reference cannot be null and the ASSERT macros cannot
    // be used in a function that returns a value. The test framework reports the exception as a
    // failure of that test.
    GameObject& object(const char* path) {
        GameObject* found = world().find(path);
        if (!found) throw std::runtime_error(std::string("no object ") + path);
        return *found;
    }
    Probe& probe(const char* path) {
        Probe* found = object(path).getComponent<Probe>();
        if (!found) throw std::runtime_error(std::string("no probe on ") + path);
        return *found;
    }
    engine::World& world() { return engine.world(); }

    Engine engine{1};
    SceneLoader loader;
    LogRecorder log;
};

TEST_F(SceneLoaderTest, BuildsNestedObjectsWithTransformsAndEveryFieldKind) {
    ASSERT_TRUE(loader.loadScene(world(), "AllFields"));
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;

    GameObject& root = object("Root");
    EXPECT_EQ(root.tag(), "Player");
    expectVec(root.transform().localPosition(), {1, 2, 3});
    expectVec(root.transform().localEulerAngles(), {0, 90, 0});
    expectVec(root.transform().localScale(), {2, 2, 2});

    GameObject& child = object("Root/Child");
    EXPECT_FALSE(child.activeSelf());
    // The local scale is the child's own. The root's factor of 2 shows only in the world position,
    // where 5 along z becomes 10 along x and is added to the root's 1.
    expectVec(child.transform().localScale(), {1, 2, 3});
    // (0, 0, 5) scaled by 2 and turned 90 degrees about y, from (1, 2, 3).
    expectVec(child.transform().position(), {11, 2, 3});
    ASSERT_NE(object("Root/Child/Grandchild").transform().parent(), nullptr);
    EXPECT_EQ(&object("Root/Child/Grandchild").transform().parent()->gameObject(), &child);

    const Probe& p = probe("Root");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.size, Vec2(1, 2));
    EXPECT_EQ(p.offset, Vec3(4, 5, 6));
    EXPECT_EQ(p.tint, Vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(p.mood, Mood::Angry);
    EXPECT_EQ(p.moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
    EXPECT_EQ(p.words, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(p.home.at, Vec3(7, 8, 9));
    EXPECT_EQ(p.home.weights, (std::vector<int>{1, 2}));
    ASSERT_EQ(p.route.size(), 2u);
    EXPECT_EQ(p.route[1].at, Vec3(2, 0, 0));
    // The first waypoint's handle stays empty and the second one's is set, so handles inside list
    // elements are resolved one by one.
    EXPECT_FALSE(p.route[0].marker);
    EXPECT_EQ(p.route[1].marker.get(), &object("Root/Child/Grandchild"));
    // Component and Target are unrelated bases, so the cast goes across through the Dummy object
    // to reach the address the handle should hold.
    EXPECT_EQ(p.target.get(), dynamic_cast<Target*>(child.getComponent<Dummy>()));

    const Probe& later = probe("Later");
    EXPECT_EQ(later.tint, Vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(later.mood, Mood::Sleepy);
}

TEST_F(SceneLoaderTest, ResolvesForwardAndTemplateReferences) {
    ASSERT_TRUE(loader.loadScene(world(), "AllFields"));
    const Probe& p = probe("Root");
    // Both handles lead to the same object, but buddy must hold the object itself and peer the
    // Probe on it.
    EXPECT_EQ(p.buddy.get(), &object("Later"));
    EXPECT_EQ(p.peer.get(), &probe("Later"));
    ASSERT_TRUE(p.prefab);
    EXPECT_TRUE(p.prefab->isAsset());
    EXPECT_EQ(p.prefab->name(), "Crate");
    // Equal handles show that the field refers to the template itself and not to a copy made for
    // this scene.
    EXPECT_EQ(p.prefab, loader.loadTemplate(world(), "Crate"));
}

// A second request must return the same object and leave the object count as it was. The world's
// search by name does not see the template, because it is an asset.
TEST_F(SceneLoaderTest, TemplateIsBuiltOncePerWorldAndAgainOnceDestroyed) {
    const Ref<GameObject> first = loader.loadTemplate(world(), "Crate");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_EQ(world().find("Crate"), nullptr);
    const std::size_t objects = world().objectCount();
    EXPECT_EQ(loader.loadTemplate(world(), "Crate"), first);
    EXPECT_EQ(world().objectCount(), objects);

    // Destroying takes effect in full at the flush. After that the loader must not hand out the
    // handle it gave before, so the template is built afresh and the new handle differs from the
    // old.
    world().destroy(*first);
    world().flushDestroys();
    const Ref<GameObject> again = loader.loadTemplate(world(), "Crate");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
}

TEST_F(SceneLoaderTest, TemplateInstanceTakesOverridesAndPatchesComponents) {
    ASSERT_TRUE(loader.loadScene(world(), "Instances"));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;

    GameObject& plain = object("Crate");
    EXPECT_FALSE(plain.isAsset());
    EXPECT_EQ(plain.tag(), "Box");
    expectVec(plain.transform().localPosition(), {0, 0, 1});

    const Ref<GameObject> template_ = loader.loadTemplate(world(), "Crate");
    GameObject* big = nullptr;
    // Goes through the roots by hand because the search by name would miss this one.
    for (GameObject* root : world().roots()) {
        if (root->name() == "BigCrate") big = root;
    }
    ASSERT_NE(big, nullptr);  // inactive, so World::find does not see it
    EXPECT_FALSE(big->activeSelf());
    EXPECT_EQ(big->tag(), "Big");
    expectVec(big->transform().localPosition(), {0, 0, 10});
    expectVec(big->transform().localEulerAngles(), {0, 0, 90});
    expectVec(big->transform().localScale(), {3, 3, 3});

    // A patch for a component the template already has must change that component. If it were
    // added as another, two probes would be found here.
    std::vector<Probe*> probes;
    big->getComponents(probes);
    ASSERT_EQ(probes.size(), 1u);
    // The patch raises count from the template's 1 to 5 and leaves buddy empty, while Dummy is a
    // component the template lacks.
    EXPECT_EQ(probes[0]->count, 5);
    EXPECT_EQ(probes[0]->label, "crate");
    EXPECT_FALSE(probes[0]->buddy);
    EXPECT_NE(big->getComponent<Dummy>(), nullptr);
    // The template's own child keeps its place, and the child added by the instance comes after
    // it.
    ASSERT_EQ(big->transform().childCount(), 2u);
    EXPECT_EQ(big->transform().child(0)->gameObject().name(), "Lid");
    EXPECT_EQ(big->transform().child(1)->gameObject().name(), "Extra");
    // The template itself is untouched.
    EXPECT_EQ(template_->getComponent<Probe>()->count, 1);
    EXPECT_EQ(template_->getComponent<Dummy>(), nullptr);

    const Probe& pointer = probe("Pointer");
    // The two handles reach different objects with the same role: buddy the Lid of the instance in
    // the scene, prefab the Lid inside the template.
    EXPECT_EQ(pointer.buddy.get(), &big->transform().child(0)->gameObject());
    ASSERT_TRUE(pointer.prefab);
    EXPECT_EQ(pointer.prefab.get(), &template_->transform().child(0)->gameObject());
}

TEST_F(SceneLoaderTest, HandlesInsideATemplatePointIntoEachCopy) {
    ASSERT_TRUE(loader.loadScene(world(), "Instances"));
    const Ref<GameObject> template_ = loader.loadTemplate(world(), "Crate");
    const Probe& original = *template_->getComponent<Probe>();
    // The template's handle points at its own Lid. A copy that merely repeated the handle would
    // still point there, so the checks below require the copy's own Lid.
    ASSERT_EQ(original.buddy.get(), &template_->transform().child(0)->gameObject());

    GameObject& plain = object("Crate");
    const Probe& copy = *plain.getComponent<Probe>();
    EXPECT_EQ(copy.buddy.get(), &object("Crate/Lid"));
    // A handle from a component to itself must follow the copy as well.
    EXPECT_EQ(copy.peer.get(), &copy);
    ASSERT_EQ(copy.route.size(), 1u);
    // The same holds for a handle held deeper down, in a record inside a list.
    EXPECT_EQ(copy.route[0].marker.get(), &object("Crate/Lid"));
}

// Had the handle been filled in after Awake, Spy would have stored "nothing".
TEST_F(SceneLoaderTest, HandlesAreResolvedBeforeAnyCreationStep) {
    ASSERT_TRUE(loader.loadScene(world(), "Awake"));
    EXPECT_EQ(object("Watcher").getComponent<Spy>()->seenInAwake, "Watched");
}

// Takes the path a running game takes: the engine passes the scene's name to the builder, which
// loads it through the loader.
TEST_F(SceneLoaderTest, SceneBuilderBuildsTheNamedScene) {
    engine.setSceneBuilder(engine::makeSceneBuilder(loader));
    engine.loadScene("Awake");
    EXPECT_EQ(object("Watcher").getComponent<Spy>()->seenInAwake, "Watched");
}

TEST_F(SceneLoaderTest, DataAssetBuildsItsInlineObjectAsATemplate) {
    Level level;
    ASSERT_TRUE(loader.loadAsset("Levels/Level_Inline", level));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    ASSERT_TRUE(level.LevelPrefab);
    GameObject& layout = *level.LevelPrefab;
    EXPECT_TRUE(layout.isAsset());
    EXPECT_EQ(layout.name(), "Layout");
    // Gate and Exit are both inside the inline object, so the handle is resolved within the layout
    // and needs no object in the scene.
    EXPECT_EQ(layout.transform().find("Gate")->gameObject().getComponent<Probe>()->buddy.get(),
              &layout.transform().find("Exit")->gameObject());
    // The template copied inside the layout is part of the asset, not of the scene.
    EXPECT_TRUE(layout.transform().find("Crate")->gameObject().isAsset());
    std::vector<Probe*> inScene;
    // The layout's Gate carries a Probe, so an empty result shows that this search passes over
    // assets.
    world().findObjectsOfType(inScene, true);
    EXPECT_TRUE(inScene.empty());

    // Loading the asset again into another Level must give the object built the first time, not a
    // second one.
    Level again;
    ASSERT_TRUE(loader.loadAsset("Levels/Level_Inline", again));
    EXPECT_EQ(again.LevelPrefab, level.LevelPrefab);

    // An instance made by the world, and not by the loader, must also have its inner handles moved
    // to its own parts.
    GameObject& copy = world().instantiate(layout);
    EXPECT_EQ(copy.transform().find("Gate")->gameObject().getComponent<Probe>()->buddy.get(),
              &copy.transform().find("Exit")->gameObject());
}

// The field may name a template instead of holding an object inline, and then it shares the very
// object that loadTemplate returns.
TEST_F(SceneLoaderTest, DataAssetMayNameATemplate) {
    Level level;
    ASSERT_TRUE(loader.loadAsset("Levels/Level_Ref", level));
    EXPECT_EQ(level.LevelPrefab, loader.loadTemplate(world(), "Crate"));
}

// The unusable count does not stop the label in the same patch from being applied.
TEST_F(SceneLoaderTest, AValueThatDoesNotFitKeepsTheCurrentOne) {
    ASSERT_TRUE(loader.loadScene(world(), "BadPatch"));
    const Probe& patched = probe("Crate");
    EXPECT_EQ(patched.count, 1);  // the template's value, not the type's default
    EXPECT_EQ(patched.label, "patched");
}

TEST_F(SceneLoaderTest, UnusableFilesBuildNothingAndSayWhy) {
    struct Case {
        std::string resource;
        std::string problem;
    };
    // The folder at the start of each resource decides below which of the three load methods is
    // tried.
    const std::vector<Case> cases{
        {"Scenes/BadJson", "invalid JSON: parse error at line 4"},
        {"Scenes/Missing", "resource file not found"},
        {"Scenes/Empty", "resource file is empty"},
        {"Scenes/NotAScene", "a scene must be"},
        {"Templates/Broken", "invalid JSON: parse error at line 3"},
        {"Levels/Level_Broken", "invalid JSON: parse error at line 3"},
        {"Levels/Level_Missing", "resource file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        LogRecorder recorder;
        // Scenes and templates are loaded by bare name, so "Scenes/BadJson" becomes "BadJson"; a
        // data asset is loaded by its full resource name.
        const std::string name = c.resource.substr(c.resource.find('/') + 1);
        if (c.resource.starts_with("Scenes/")) {
            EXPECT_FALSE(loader.loadScene(world(), name));
        } else if (c.resource.starts_with("Templates/")) {
            EXPECT_FALSE(loader.loadTemplate(world(), name));
        } else {
            Level level;
            EXPECT_FALSE(loader.loadAsset(c.resource, level));
        }
        // All cases share one world, so an object left behind by any of them fails this check from
        // then on.
        EXPECT_EQ(world().objectCount(), 0u);
        EXPECT_TRUE(recorder.contains(LogLevel::Error,
                                      loader.resources().pathOf(c.resource) + ": " + c.problem))
            << (recorder.lines.empty() ? "no log" : recorder.lines.front().text);
    }
}

TEST_F(SceneLoaderTest, BadPartsAreReportedWithFileObjectAndFieldAndLoadingGoesOn) {
    struct Case {
        const char* scene;
        std::vector<std::string> message;
    };
    // Misspelt names are quoted as they stand in the file. In the "BadPosition" case the array has
    // the right length, so the error must come from what its elements are.
    const std::vector<Case> cases{
        {"WrongType",
         {"object 'Holder/Inner': field 'Probe.count': expected a whole number, found a string"}},
        {"NestedWrongType",
         {"object 'Holder': field 'Probe.route[1].at': expected 3 numbers, found an array of 2"}},
        {"UnknownEnum", {"object 'Holder': field 'Probe.mood': unknown value 'Furious'"}},
        {"UnknownType", {"object 'Holder': unknown component type 'Teleporter'"}},
        {"UnknownField", {"object 'Holder': field 'Probe.sped': no such field"}},
        {"Unresolvable", {"object 'Holder': field 'Probe.buddy': no object at 'Nobody/Here'"}},
        {"UnknownObjectKey", {"object 'Holder': unknown key 'postion'"}},
        {"BadPosition", {"object 'Holder': \"position\": expected 3 numbers, found an array of 3"}},
        {"MissingTemplate",
         {"Ghost.json: resource file not found", "object 'Holder': template 'Ghost'"}},
        {"LoopTemplate", {"Loop.json: template 'Loop' contains itself"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogRecorder recorder;
        ASSERT_TRUE(loader.loadScene(world(), c.scene));
        const std::string file = kFixtures + "/Scenes/" + c.scene + ".json: ";
        for (const std::string& part : c.message) {
            // A part that mentions a .json file concerns a template's file and is searched for as
            // it is. The others must follow the scene's own path, so "object 'Holder': ..." is
            // looked for directly after "WrongType.json: ".
            const bool namesThisFile = part.find(".json") == std::string::npos;
            EXPECT_TRUE(recorder.contains(LogLevel::Error, namesThisFile ? file + part : part))
                << (recorder.lines.empty() ? "no log" : recorder.lines.front().text);
        }
        // Each scene also holds a good object named After; its value of 3 shows that the bad part
        // did not end the load.
        EXPECT_EQ(probe("After").count, 3);
        // Clears this scene's After, so that the next case cannot pass by finding it.
        world().unloadScene();
    }
}

// Truncated and mutated copies of good files: every load either works or logs, and never crashes.
TEST(SceneLoaderFuzzTest, DamagedFilesNeverCrash) {
    registerTestTypes();
    engine::Log::setConsoleEnabled(false);
    auto read = [](const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::vector<std::string> scenes{read(kFixtures + "/Scenes/AllFields.json"),
                                          read(kFixtures + "/Scenes/Instances.json")};
    const std::string crate = read(kFixtures + "/Templates/Crate.json");
    const fs::path root = fs::temp_directory_path() / ("orbkart_fuzz_" + std::to_string(getpid()));
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Templates");

    // The fixed seed gives the same sequence on each run, so a round that fails can be repeated.
    std::mt19937 random(1234);
    // About one call in three cuts the text to a shorter length, possibly to nothing; the others
    // overwrite one to four characters, mostly with JSON punctuation so that the structure
    // suffers. The text must not be empty, since its size is used as a divisor.
    auto damage = [&random](std::string text) {
        if (random() % 3 == 0) return text.substr(0, random() % text.size());
        static const std::string noise = "{}[]\",:0-.ae@/ nul";
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
            text[random() % text.size()] = noise[random() % noise.size()];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        // With two scenes, even rounds damage AllFields and leave the template whole, while odd
        // rounds damage both Instances and the template it copies.
        std::ofstream(root / "Scenes/Fuzz.json") << damage(scenes[round % scenes.size()]);
        std::ofstream(root / "Templates/Crate.json") << (round % 2 ? damage(crate) : crate);
        // A new engine and loader each round keep templates and objects of an earlier round from
        // hiding what this one does.
        Engine engine{1};
        SceneLoader loader;
        loader.resources().setRoot(root.string());
        LogRecorder log;
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
        engine.loadScene("Fuzz");
        // Runs whatever was built for one frame, so that a half-loaded scene is also exercised
        // after the load.
        engine.frame(1.0f / 60.0f);
        // Damage may happen to leave a file valid, so errors are demanded only when nothing at all
        // was built.
        if (engine.world().roots().empty()) {
            EXPECT_FALSE(log.lines.empty()) << "round " << round;
        }
    }
    fs::remove_all(root);
    engine::Log::setConsoleEnabled(true);
}

}  // namespace
