#include "app/TrackScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/OrbBehaviour.h"
#include "game/track/Obstacles.h"
#include "support/EngineFixture.h"

namespace {

using app::AutoSteer;
using Kind = AutoSteer::Item::Kind;

// How a track object stands when the driver looks.
enum class State { InPlay, Hidden, VolumeOff, Destroyed };

struct Placed {
    std::string name;
    std::string tag;  // "" for an object found by its component
    float z;
    State state = State::InPlay;
    bool orb = false;       // an orb to drive into rather than a tagged object
    bool obstacle = false;  // an obstacle behaviour with no hazard tag
};

struct ScanCase {
    std::string name;
    std::vector<Placed> placed;
    std::vector<Kind> listed;  // in the order the scene holds them
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackScannerTest : public testing_support::EngineFixture<::testing::TestWithParam<ScanCase>> {
protected:
    TrackScannerTest() : EngineFixture(3) {
        engine.setSceneBuilder([this](engine::World& world, const std::string&) {
            for (const Placed& p : GetParam().placed) build(world, p);
        });
        engine.loadScene("Track");
        engine.frame(1.0f / 60.0f);
    }

    void build(engine::World& world, const Placed& p) {
        engine::GameObject& object = world.createObject(p.name);
        object.setTag(p.tag);
        object.transform().setPosition({0.0f, 0.0f, p.z});
        object.addComponent<engine::BoxCollider>();
        if (p.orb) object.addComponent<game::OrbBehaviour>();
        if (p.obstacle) object.addComponent<game::Obstacles>();
        objects.push_back(engine::Ref(&object));
    }

    // Puts every object in its state for the look, destroys included (they go at the frame's end).
    void settle() {
        const std::vector<Placed>& placed = GetParam().placed;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            engine::GameObject& object = *objects[i];
            if (placed[i].state == State::Hidden) object.setActive(false);
            if (placed[i].state == State::VolumeOff)
                object.getComponent<engine::Collider>()->setEnabled(false);
            if (placed[i].state == State::Destroyed) engine.world().destroy(object);
        }
        engine.frame(1.0f / 60.0f);
    }

    static std::vector<Kind> kinds(const std::vector<AutoSteer::Item>& items) {
        std::vector<Kind> out;
        for (const AutoSteer::Item& item : items) out.push_back(item.kind);
        return out;
    }

    std::vector<engine::Ref<engine::GameObject>> objects;
    app::TrackScanner scanner;
};

TEST_P(TrackScannerTest, ListsWhatIsStillInPlayAheadInSceneOrder) {
    scanner.scan(engine.world());
    // A first look before anything changes, so the second one sees a list with gaps to close.
    scanner.items(0.0f, [] { return 1.0f; });
    settle();
    EXPECT_EQ(kinds(scanner.items(0.0f, [] { return 1.0f; })), GetParam().listed);
    // A second look after the gaps closed still lists the same.
    EXPECT_EQ(kinds(scanner.items(0.0f, [] { return 1.0f; })), GetParam().listed);
}

constexpr float kBeyond = AutoSteer::kLookAhead + 5.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackScannerTest,
    ::testing::Values(
        ScanCase{
            "EachKindByItsTagOrPart",
            {{"Money", "Money", 10},
             {"Banana", "Banana", 12},
             {"Boost", "Boost", 14},
             {"Ramp", "Ramp", 16},
             {"Orb", "", 18, State::InPlay, true},
             {"Block", "", 20, State::InPlay, false, true},
             {"Scenery", "Untagged", 22}},
            {Kind::Money, Kind::Hazard, Kind::Boost, Kind::Ramp, Kind::OrbTarget, Kind::Hazard}},
        // A part that can be met decides over the tag its object carries.
        ScanCase{"APartDecidesOverATag",
                 {{"TaggedOrb", "Money", 10, State::InPlay, true}},
                 {Kind::OrbTarget}},
        ScanCase{"OnlyWhatLiesWithinTheLookAhead",
                 {{"Behind", "Money", -1}, {"Near", "Boost", 0}, {"Far", "Money", kBeyond}},
                 {Kind::Boost}},
        ScanCase{"NotWhatIsHiddenMetOrGone",
                 {{"Hidden", "Money", 10, State::Hidden},
                  {"Met", "Money", 11, State::VolumeOff},
                  {"Gone", "Money", 12, State::Destroyed},
                  {"Kept", "Boost", 13}},
                 {Kind::Boost}},
        // Whatever follows a destroyed object keeps its place in the list.
        ScanCase{"DestroyedOnesLeaveTheRestInOrder",
                 {{"First", "Money", 10},
                  {"Gone", "Banana", 11, State::Destroyed},
                  {"AlsoGone", "Cone", 12, State::Destroyed},
                  {"Second", "Boost", 13},
                  {"LastGone", "Barricade", 14, State::Destroyed},
                  {"Third", "Ramp", 15}},
                 {Kind::Money, Kind::Boost, Kind::Ramp}}),
    [](const ::testing::TestParamInfo<ScanCase>& param) { return param.param.name; });

// A track object moved between looks is listed where it is at each look, whether it moved itself
// or was carried by what holds it, and however often it moved in between.
struct MoveCase {
    std::string name;
    bool carried;  // its holder moves rather than the object itself
    float startZ;
    struct Look {
        std::vector<float> movesTo;  // the places it goes through before the look
        bool listed;
    };
    std::vector<Look> looks;
    // A hidden object noted before it is destroyed after the first look, so that the moving
    // one's entry takes its place.
    bool behindAGoneOne = false;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackScannerMoveTest
    : public testing_support::EngineFixture<::testing::TestWithParam<MoveCase>> {
protected:
    TrackScannerMoveTest() : EngineFixture(5) {
        // No contact volume: nothing else asks to hear of its moves.
        engine.setSceneBuilder([this](engine::World& world, const std::string&) {
            if (GetParam().behindAGoneOne) {
                engine::GameObject& hidden = world.createObject("Gone");
                hidden.setTag("Money");
                place(hidden, 5.0f);
                hidden.setActive(false);
                gone = engine::Ref(&hidden);
            }
            engine::GameObject& holder = world.createObject("Holder");
            engine::GameObject& money = world.createObject("Money", &holder.transform());
            money.setTag("Money");
            place(GetParam().carried ? holder : money, GetParam().startZ);
            moved = GetParam().carried ? &holder.transform() : &money.transform();
        });
        engine.loadScene("Track");
        engine.frame(1.0f / 60.0f);
    }

    static void place(engine::GameObject& object, float z) {
        object.transform().setPosition({1.0f, 0.0f, z});
    }

    engine::Transform* moved = nullptr;
    engine::Ref<engine::GameObject> gone;
    app::TrackScanner scanner;
};

TEST_P(TrackScannerMoveTest, ListsItWhereItIsAtEachLook) {
    scanner.scan(engine.world());
    const bool startsInView =
        GetParam().startZ >= 0.0f && GetParam().startZ <= AutoSteer::kLookAhead;
    EXPECT_EQ(scanner.items(0.0f, [] { return 1.0f; }).size(), startsInView ? 1u : 0u);
    if (engine::GameObject* g = gone.get()) engine.world().destroy(*g);
    for (const MoveCase::Look& look : GetParam().looks) {
        for (float z : look.movesTo) {
            moved->setPosition({1.0f, 0.0f, z});
            engine.frame(1.0f / 60.0f);
        }
        const std::vector<AutoSteer::Item>& items = scanner.items(0.0f, [] { return 1.0f; });
        ASSERT_EQ(items.size(), look.listed ? 1u : 0u) << "after moving to " << look.movesTo.back();
        if (look.listed) {
            EXPECT_FLOAT_EQ(items.front().z, look.movesTo.back());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackScannerMoveTest,
    ::testing::Values(
        MoveCase{"ComesIntoView", false, kBeyond, {{{10.0f}, true}}},
        MoveCase{"LeavesTheView", false, 10.0f, {{{-5.0f}, false}}},
        MoveCase{"MovesWithinTheView", false, 10.0f, {{{20.0f}, true}, {{30.0f}, true}}},
        MoveCase{"InOutAndInAgain",
                 false,
                 kBeyond,
                 {{{10.0f}, true}, {{kBeyond}, false}, {{12.0f}, true}}},
        MoveCase{"ManyMovesBetweenLooks", false, kBeyond, {{{kBeyond + 1.0f, -5.0f, 15.0f}, true}}},
        MoveCase{"InOutAndInAgainBehindAGoneOne",
                 false,
                 kBeyond,
                 {{{10.0f}, true}, {{kBeyond}, false}, {{12.0f}, true}},
                 true},
        MoveCase{"CarriedIntoView", true, kBeyond, {{{10.0f}, true}}},
        MoveCase{"CarriedOutOfView", true, 10.0f, {{{-5.0f}, false}}},
        MoveCase{"CarriedInOutAndInAgain",
                 true,
                 kBeyond,
                 {{{10.0f}, true}, {{kBeyond}, false}, {{12.0f}, true}}}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

// A scanner that is gone is told of nothing more, and one that scanned again still hears of
// every move. A world that went on telling a scanner gone writes into freed memory, which the
// address checker stops.
class TrackScannerLifetimeTest : public testing_support::EngineFixture<> {
protected:
    TrackScannerLifetimeTest() : EngineFixture(6) {
        engine.setSceneBuilder([](engine::World& world, const std::string&) {
            world.createObject("Money").setTag("Money");
        });
        engine.loadScene("Track");
        engine.frame(1.0f / 60.0f);
        money = &engine.world().roots().front()->transform();
    }

    engine::Transform* money = nullptr;
};

TEST_F(TrackScannerLifetimeTest, OnlyAScannerThatIsThereHearsOfMoves) {
    {
        app::TrackScanner gone;
        gone.scan(engine.world());
        gone.items(0.0f, [] { return 1.0f; });
    }
    money->setPosition({0.0f, 0.0f, 10.0f});
    engine.frame(1.0f / 60.0f);

    app::TrackScanner scanner;
    scanner.scan(engine.world());
    scanner.scan(engine.world());
    ASSERT_EQ(scanner.items(0.0f, [] { return 1.0f; }).size(), 1u);
    money->setPosition({0.0f, 0.0f, kBeyond});
    EXPECT_TRUE(scanner.items(0.0f, [] { return 1.0f; }).empty());
}

// An enemy kart is worth lining up for when the kart shoots it down within two and a half seconds
// at the damage per second it has at the time of the look.
struct EnemyCase {
    std::string name;
    float enemyXP;
    float firstDamage;  // the kart's damage per second at the first look
    bool firstBeatable;
    float secondDamage;  // and at the next
    bool secondBeatable;
};

void PrintTo(const EnemyCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackScannerEnemyTest
    : public testing_support::EngineFixture<::testing::TestWithParam<EnemyCase>> {
protected:
    TrackScannerEnemyTest() : EngineFixture(4) {
        engine.setSceneBuilder([](engine::World& world, const std::string&) {
            engine::GameObject& kart = world.createObject("Enemy");
            kart.transform().setPosition({0.0f, 0.0f, 20.0f});
            kart.addComponent<game::EnemyBehaviour>();
        });
        engine.loadScene("Track");
        engine.frame(1.0f / 60.0f);
        enemy = engine.world().findObjectOfType<game::EnemyBehaviour>();
    }

    bool beatableAt(float damage) {
        const std::vector<AutoSteer::Item>& items =
            scanner.items(0.0f, [damage] { return damage; });
        EXPECT_EQ(items.size(), 1u);
        return !items.empty() && items.front().beatable;
    }

    game::EnemyBehaviour* enemy = nullptr;
    app::TrackScanner scanner;
};

TEST_P(TrackScannerEnemyTest, ItIsBeatableWhenTheKartShootsItDownInTime) {
    const EnemyCase& c = GetParam();
    ASSERT_NE(enemy, nullptr);
    enemy->KartXP = c.enemyXP;
    scanner.scan(engine.world());
    EXPECT_EQ(beatableAt(c.firstDamage), c.firstBeatable);
    EXPECT_EQ(beatableAt(c.secondDamage), c.secondBeatable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackScannerEnemyTest,
    ::testing::Values(EnemyCase{"JustInTime", 10.0f, 4.0f, true, 4.0f, true},
                      EnemyCase{"JustTooStrong", 10.0f, 3.9f, false, 3.9f, false},
                      EnemyCase{"BeatableOnceTheKartGrows", 10.0f, 2.0f, false, 8.0f, true},
                      EnemyCase{"TooStrongOnceTheKartShrinks", 10.0f, 8.0f, true, 2.0f, false}),
    [](const ::testing::TestParamInfo<EnemyCase>& param) { return param.param.name; });

}  // namespace
