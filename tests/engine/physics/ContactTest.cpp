/*
 * These tests drive the engine's trigger contacts through its public API and check who hears whom,
 * how often, and after which step. Objects get a sphere or box volume, usually with a handler that
 * records the names it was called with. A touch is expected to be reported when it begins, and
 * only if a body stands behind at least one side and the two sides do not share the same body. The
 * usual sequence is to place objects, run physics steps of 0.02, change something between steps,
 * step again and compare the recorded names. Object destruction is queued, so tests that need it
 * finished run a frame or a flush before going on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/ComponentTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "support/CaseNames.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

// Notes the name of every volume it enters, and may then act on the other side.
class Hits : public engine::Behaviour {
public:
    // The order matters: nameOf below indexes a table of names by these values.
    enum class Action { None, Destroy, SwitchOff, Deactivate };
    std::vector<std::string> seen;
    // Set before the step in which the touch is expected; the default just records.
    Action onEnter = Action::None;

    // The name is stored before the action runs, so the entry survives even when the action
    // destroys, disables or deactivates the other side.
    void OnTriggerEnter(Collider& other) override {
        seen.push_back(other.gameObject().name());
        switch (onEnter) {
            case Action::None:
                break;
            case Action::Destroy:
                gameObject().world().destroy(other.gameObject());
                break;
            case Action::SwitchOff:
                other.setEnabled(false);
                break;
            case Action::Deactivate:
                other.gameObject().setActive(false);
                break;
        }
    }
};

// gtest constructs a new fixture for each test, so no contact or object carries over from one test
// to the next. Tests that loop over cases build their own engine inside the loop for the same
// reason.
class ContactTest : public ::testing::Test {
protected:
    // An object with a sphere of radius 0.5 and a handler.
    GameObject& volume(const char* name, const Vec3& at, engine::Transform* parent = nullptr) {
        // The parent is given at creation and the position set afterwards. Positions are in world
        // space, so a child placed at z = 300 under a stand at z = 300 sits exactly on the stand.
        GameObject& object = engine.world().createObject(name, parent);
        object.transform().setPosition(at);
        object.addComponent<SphereCollider>();
        object.addComponent<Hits>();
        return object;
    }
    // Kinematic is the default, so a body stays where the test puts it unless the test asks for
    // motion. The Rigidbody is added after the volume, which means the volume has to pick up a
    // body that arrives later.
    GameObject& body(const char* name, const Vec3& at, bool kinematic = true,
                     const Vec3& velocity = Vec3(0.0f)) {
        GameObject& object = volume(name, at);
        Rigidbody& rb = object.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.velocity = velocity;
        return object;
    }
    void step(int count = 1) {
        // The fixed 0.02 makes distances easy to work out: a velocity of 10 moves a body 0.2 per
        // step. Stepping physics directly also leaves out the rest of a frame, so queued destroys
        // stay queued.
        for (int i = 0; i < count; ++i) engine.physics().step(0.02f);
    }
    // Returns the live list rather than a snapshot, so later steps add to it. The object must
    // carry a Hits, because the pointer is used without a check.
    static std::vector<std::string>& seen(GameObject& object) {
        return object.getComponent<Hits>()->seen;
    }
    using Names = std::vector<std::string>;

    // The member has the same name as the namespace. Writing engine:: still reaches the namespace,
    // since lookup before :: ignores variables.
    Engine engine{1};
};

// The centres are 0.5 apart and the radii add up to 1.0, so the pair overlaps during all 20 steps
// and yet yields one entry on each side.
TEST_F(ContactTest, StayingInsideEntersOnce) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    step(20);
    EXPECT_EQ(seen(bullet), Names{"Target"});
    EXPECT_EQ(seen(target), Names{"Bullet"});
}

TEST_F(ContactTest, LeavingAndComingBackEntersAgain) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    step();
    bullet.transform().setPosition(Vec3(0, 0, 50));
    // This step is needed to see the pair apart. Without it the bullet would be back in place
    // before physics looked, and nothing would have ended.
    step();
    bullet.transform().setPosition(Vec3(0, 0, 0));
    step();
    EXPECT_EQ(seen(target), (Names{"Bullet", "Bullet"}));
}

TEST_F(ContactTest, VolumeReplacedOnTheSameSpotEntersAfresh) {
    GameObject& kart = body("Kart", Vec3(0, 0, 0));
    GameObject& first = volume("Coin", Vec3(0.5f, 0, 0));
    step();
    engine.world().destroy(first);
    // Completes the queued destroy before the replacement is created. The new coin has the same
    // name and place, so a contact remembered by either of those would wrongly count as already
    // known.
    engine.frame(0.0f);
    volume("Coin", Vec3(0.5f, 0, 0));
    step();
    EXPECT_EQ(seen(kart), (Names{"Coin", "Coin"}));
}

TEST_F(ContactTest, EnableSwitchSilencesAndReenters) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    Collider& volumeOfTarget = *target.getComponent<Collider>();
    volumeOfTarget.setEnabled(false);
    step(3);
    EXPECT_TRUE(seen(target).empty());
    EXPECT_TRUE(seen(bullet).empty());

    volumeOfTarget.setEnabled(true);
    step(3);
    EXPECT_EQ(seen(target), Names{"Bullet"});

    // Off and on again between two steps still counts as a new touch.
    volumeOfTarget.setEnabled(false);
    volumeOfTarget.setEnabled(true);
    step();
    EXPECT_EQ(seen(target), (Names{"Bullet", "Bullet"}));
}

// Deactivating the whole object must behave like disabling its volume: no reports while it is off,
// and a new entry when it returns, even if both switches fall between the same two steps.
TEST_F(ContactTest, InactiveObjectReportsNothingUntilActivated) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    target.setActive(false);
    step(3);
    EXPECT_TRUE(seen(bullet).empty());

    target.setActive(true);
    step();
    EXPECT_EQ(seen(bullet), Names{"Target"});

    target.setActive(false);
    step();
    target.setActive(true);
    step();
    EXPECT_EQ(seen(bullet), (Names{"Target", "Target"}));

    // A pooled bullet is parked and handed out again between two steps.
    bullet.setActive(false);
    bullet.setActive(true);
    step();
    EXPECT_EQ(seen(bullet), (Names{"Target", "Target", "Target"}));
}

// A volume that takes no part is left where it was while it moves; once it takes part again it
// must be tested where it is now, never where it was parked.
TEST_F(ContactTest, VolumeMovedWhileSwitchedOffIsTestedWhereItIsOnceBackOn) {
    // Three ways for a volume to be out of play: its own switch, its object's, or that of an
    // ancestor. Each is tried with the bodyless coin moving and with the kart and its body moving.
    enum class Off { Disabled, Inactive, ParentInactive };
    struct Case {
        const char* name;
        Off off;
        bool moveTheBody;  // else the coin moves
    };
    const Case cases[] = {
        {"a disabled coin", Off::Disabled, false},
        {"an inactive coin", Off::Inactive, false},
        {"a coin under an inactive stand", Off::ParentInactive, false},
        {"a disabled kart", Off::Disabled, true},
        {"an inactive kart", Off::Inactive, true},
        {"a kart under an inactive rig", Off::ParentInactive, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh{1};
        engine::World& world = fresh.world();
        GameObject& holder = world.createObject("Holder");
        // Only the object that will move goes under the holder, so switching the holder off leaves
        // the other one in play.
        GameObject& kart =
            world.createObject("Kart", c.moveTheBody ? &holder.transform() : nullptr);
        kart.addComponent<SphereCollider>();
        kart.addComponent<Hits>();
        kart.addComponent<Rigidbody>().isKinematic = true;
        GameObject& coin =
            world.createObject("Coin", c.moveTheBody ? nullptr : &holder.transform());
        coin.addComponent<SphereCollider>();
        coin.addComponent<Hits>();
        GameObject& moving = c.moveTheBody ? kart : coin;
        moving.transform().setPosition(Vec3(0, 0, 100));
        auto switchTo = [&](bool on) {
            switch (c.off) {
                case Off::Disabled:
                    moving.getComponent<Collider>()->setEnabled(on);
                    break;
                case Off::Inactive:
                    moving.setActive(on);
                    break;
                case Off::ParentInactive:
                    holder.setActive(on);
                    break;
            }
        };
        // Lets physics take in the volume at z = 100 first, so that there is an old place that
        // could wrongly be kept.
        fresh.physics().step(0.02f);
        switchTo(false);
        fresh.physics().step(0.02f);
        // Moved while off, to 0.5 from the other object at the origin. The step that follows runs
        // with the volume still off, and the touch is due in the step after it is switched back
        // on.
        moving.transform().setPosition(Vec3(0.5f, 0, 0));
        fresh.physics().step(0.02f);
        switchTo(true);
        fresh.physics().step(0.02f);
        EXPECT_EQ(seen(kart), Names{"Coin"}) << "found where it went while off";

        switchTo(false);
        // The reverse case: the volume leaves the overlap while off, so coming back on at z = -100
        // must add no second entry.
        moving.transform().setPosition(Vec3(0, 0, -100));
        fresh.physics().step(0.02f);
        switchTo(true);
        fresh.physics().step(0.02f);
        EXPECT_EQ(seen(kart), Names{"Coin"}) << "not found where it was before it went off";
    }
}

// A velocity of 100 would carry the kart 2 units per step, reaching the cone at z = 10 in the
// fifth of the ten steps. It must stay at the origin instead, and still be tested once code moves
// it to 9.5.
TEST_F(ContactTest, KinematicBodyIgnoresVelocityButReportsWhenMovedByCode) {
    GameObject& kart = body("Kart", Vec3(0, 0, 0), true, Vec3(0, 0, 100));
    GameObject& cone = volume("Cone", Vec3(0, 0, 10));
    step(10);
    EXPECT_EQ(kart.transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(seen(kart).empty());

    kart.transform().setPosition(Vec3(0, 0, 9.5f));
    step();
    EXPECT_EQ(seen(kart), Names{"Cone"});
    EXPECT_EQ(seen(cone), Names{"Kart"});
}

// The rider starts 1.1 from the wall, just out of reach for two radii of 0.5. One step moves it to
// 0.9, so the touch in that step proves that moving comes before testing. The bullet itself, one
// unit lower, is still about 1.35 from the wall.
TEST_F(ContactTest, BodyMovesByVelocityAndIsTestedWhereItArrives) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0), false, Vec3(0, 0, 10));
    GameObject& rider = volume("Rider", Vec3(0, 1, 0), &bullet.transform());
    GameObject& wall = volume("Wall", Vec3(0, 1, 1.1f));
    step();
    EXPECT_NEAR(bullet.transform().position().z, 0.2f, 1e-5f);
    EXPECT_NEAR(rider.transform().position().z, 0.2f, 1e-5f);
    // Only the first step's move brings the rider within reach of the wall.
    EXPECT_EQ(seen(wall), Names{"Rider"});
    step(9);
    EXPECT_NEAR(bullet.transform().position().z, 2.0f, 1e-4f);
}

TEST_F(ContactTest, InactiveBodyDoesNotMove) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0), false, Vec3(0, 0, 10));
    bullet.setActive(false);
    step(5);
    EXPECT_EQ(bullet.transform().position(), Vec3(0, 0, 0));
}

// However a body went out of play and came back, it moves again, once per step.
enum class BackInPlay { SwitchedOffAndOn, OffForAStep, ParkedUnderAnInactiveParent };

std::ostream& operator<<(std::ostream& out, BackInPlay way) {
    // Indexed by the enumerator's value, so the strings must keep the order of BackInPlay.
    static const char* const names[] = {"switched off and on", "off for a step",
                                        "parked under an inactive parent"};
    return out << names[static_cast<int>(way)];
}

class BodyBackInPlayTest : public ContactTest, public ::testing::WithParamInterface<BackInPlay> {};

// One step before the interruption and two after it give 3 × 0.2 = 0.6. A body that was never
// picked up again would stop at 0.2, and one registered twice would reach 1.0.
TEST_P(BodyBackInPlayTest, MovesAgainOncePerStep) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0), false, Vec3(0, 0, 10));
    step();
    switch (GetParam()) {
        case BackInPlay::SwitchedOffAndOn:
            bullet.setActive(false);
            bullet.setActive(true);
            break;
        case BackInPlay::OffForAStep:
            bullet.setActive(false);
            step();
            bullet.setActive(true);
            break;
        case BackInPlay::ParkedUnderAnInactiveParent: {
            GameObject& rack = engine.world().createObject("Rack");
            rack.setActive(false);
            bullet.transform().setParent(&rack.transform());
            step();
            // Leaving the inactive rack puts the bullet back in play without any setActive call on
            // the bullet itself.
            bullet.transform().setParent(nullptr);
            break;
        }
    }
    step(2);
    EXPECT_NEAR(bullet.transform().position().z, 0.6f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, BodyBackInPlayTest,
                         ::testing::Values(BackInPlay::SwitchedOffAndOn, BackInPlay::OffForAStep,
                                           BackInPlay::ParkedUnderAnInactiveParent),
                         testing_support::NameAsPrinted());

TEST_F(ContactTest, VolumesWithoutABodyNeverReport) {
    GameObject& a = volume("A", Vec3(0, 0, 0));
    GameObject& b = volume("B", Vec3(0.5f, 0, 0));
    step(3);
    EXPECT_TRUE(seen(a).empty());
    EXPECT_TRUE(seen(b).empty());
}

// The shield has no Rigidbody of its own and belongs to the kart's body, so the overlap at 0.5 is
// within one body and stays silent.
TEST_F(ContactTest, VolumesOfOneBodyNeverReportEachOther) {
    GameObject& kart = body("Kart", Vec3(0, 0, 0));
    GameObject& shield = volume("Shield", Vec3(0.5f, 0, 0), &kart.transform());
    step(3);
    EXPECT_TRUE(seen(kart).empty());
    EXPECT_TRUE(seen(shield).empty());
}

TEST_F(ContactTest, TwoBodiesReportEachOtherOnce) {
    GameObject& left = body("Left", Vec3(-2, 0, 0), false, Vec3(20, 0, 0));
    GameObject& right = body("Right", Vec3(2, 0, 0), false, Vec3(-20, 0, 0));
    step(10);
    EXPECT_EQ(seen(left), Names{"Right"});
    EXPECT_EQ(seen(right), Names{"Left"});
}

// Bodies pass one another along the road, so their order along it changes between steps (and
// one is handed a new place by code): each meeting is still found, once.
TEST_F(ContactTest, BodiesOvertakingAlongTheRoadEachMeetOnce) {
    GameObject& fast = body("Fast", Vec3(0, 0, -3), false, Vec3(0, 0, 30));
    GameObject& still = body("Still", Vec3(0, 0, 0), false);
    body("Back", Vec3(0, 0, 3), false, Vec3(0, 0, -30));
    GameObject& far = body("Far", Vec3(0, 0, 40), false);
    // Fast and Back each cover 0.6 per step. After the fourth step they stand at -0.6 and 0.6,
    // both touching Still but 1.2 from each other; after the fifth they meet at 0. After 15 steps
    // Fast is at z = 6.
    step(15);
    EXPECT_EQ(seen(fast), (Names{"Still", "Back"}));
    EXPECT_EQ(seen(still), (Names{"Fast", "Back"}));
    EXPECT_TRUE(seen(far).empty());

    still.transform().setPosition(Vec3(0, 0, 100));
    // Far is placed at z = 7, and the coming step takes Fast to 6.6, leaving them 0.4 apart.
    far.transform().setPosition(fast.transform().position() + Vec3(0, 0, 1));
    step();
    EXPECT_EQ(seen(far), Names{"Fast"}) << "one put far ahead, another just ahead of the fast one";
}

// Reports go to the object that carries the volume, not to the one that carries the body. The
// bullet has a handler but no collider, so it hears nothing.
TEST_F(ContactTest, ChildVolumeReportsForItsParentsBody) {
    GameObject& bullet = engine.world().createObject("Bullet");
    bullet.addComponent<Hits>();
    Rigidbody& rb = bullet.addComponent<Rigidbody>();
    rb.isKinematic = true;
    GameObject& ricochet = volume("Ricochet", Vec3(0, 0, 0), &bullet.transform());
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    EXPECT_EQ(ricochet.getComponent<Collider>()->attachedRigidbody(), &rb);
    step();
    EXPECT_EQ(seen(ricochet), Names{"Target"});
    EXPECT_EQ(seen(target), Names{"Ricochet"});
    EXPECT_TRUE(seen(bullet).empty()) << "the parent only owns the body";
}

TEST_F(ContactTest, VolumeMovedByCodeIsSeenAtTheNextStep) {
    GameObject& kart = body("Kart", Vec3(0, 0, 0));
    GameObject& coin = volume("Coin", Vec3(0, 0, 200));
    step();
    coin.transform().setPosition(Vec3(0.5f, 0, 0));
    EXPECT_TRUE(seen(kart).empty());
    step();
    EXPECT_EQ(seen(kart), Names{"Coin"});
    // And it no longer sits where it was.
    kart.transform().setPosition(Vec3(0, 0, 200));
    step();
    EXPECT_EQ(seen(kart), Names{"Coin"});
}

TEST_F(ContactTest, ParentMovedByCodeCarriesItsVolumes) {
    GameObject& kart = body("Kart", Vec3(0, 0, 0));
    GameObject& stand = engine.world().createObject("Stand");
    stand.transform().setPosition(Vec3(0, 0, 300));
    volume("Coin", Vec3(0, 0, 300), &stand.transform());
    step();
    // Only the parent's transform is written, so the coin's volume has to notice a move made
    // higher up in the hierarchy.
    stand.transform().setPosition(Vec3(0, 0, 0));
    step();
    EXPECT_EQ(seen(kart), Names{"Coin"});
}

// An object carrying three volumes loses one of them, then moves onto three karts: the two it
// keeps go with it, whichever of the three was removed.
class RemovedVolumeOfAMovingObjectTest : public ContactTest,
                                         public ::testing::WithParamInterface<int> {};

TEST_P(RemovedVolumeOfAMovingObjectTest, TheOthersStillFollowTheObject) {
    const float lanes[] = {-10.0f, 0.0f, 10.0f};
    std::vector<GameObject*> karts;
    for (const float x : lanes) karts.push_back(&body("Kart", Vec3(x, 0, 0)));
    GameObject& gate = engine.world().createObject("Gate");
    gate.transform().setPosition(Vec3(0, 0, 300));
    std::vector<SphereCollider*> volumes;
    for (const float x : lanes) {
        volumes.push_back(&gate.addComponent<SphereCollider>());
        // The offset is relative to the gate, which gives one volume per lane, 10 apart, so that
        // no kart can touch a neighbour's volume.
        volumes.back()->center = Vec3(x, 0, 0);
    }
    step();
    // Destroys a single component; the gate and its other two volumes remain. The flush finishes
    // the removal before the gate moves.
    engine.world().destroy(*volumes[GetParam()]);
    engine.world().flushDestroys();
    gate.transform().setPosition(Vec3(0, 0, 0));
    step();
    for (int lane = 0; lane < 3; ++lane) {
        // The kart in the removed lane must hear nothing, and the other two must hear the gate
        // once. An entry in the wrong lane means the wrong volume was dropped.
        EXPECT_EQ(seen(*karts[lane]), lane == GetParam() ? Names{} : Names{"Gate"})
            << "kart in lane " << lane;
    }
}

INSTANTIATE_TEST_SUITE_P(EachOfThree, RemovedVolumeOfAMovingObjectTest, ::testing::Values(0, 1, 2));

TEST_F(ContactTest, ReparentingUnderABodyMakesAVolumeReport) {
    GameObject& kart = body("Kart", Vec3(0, 0, 50));
    GameObject& magnet = volume("Magnet", Vec3(0, 0, 0));
    GameObject& coin = volume("Coin", Vec3(0.5f, 0, 0));
    step();
    EXPECT_TRUE(seen(coin).empty());

    // The magnet keeps its world position although the kart is at z = 50, so it still overlaps the
    // coin. The pair has not moved; gaining a body is what makes it report. The owner is already
    // updated before the next step.
    magnet.transform().setParent(&kart.transform());
    EXPECT_EQ(magnet.getComponent<Collider>()->attachedRigidbody(), kart.getComponent<Rigidbody>());
    step();
    EXPECT_EQ(seen(coin), Names{"Magnet"});
}

TEST_F(ContactTest, RemovedBodyHandsItsVolumesToTheNextOneUp) {
    GameObject& kart = body("Kart", Vec3(0, 0, 50));
    GameObject& turret = engine.world().createObject("Turret", &kart.transform());
    Rigidbody& turretBody = turret.addComponent<Rigidbody>();
    turretBody.isKinematic = true;
    GameObject& barrel = volume("Barrel", Vec3(0, 0, 50.5f), &turret.transform());
    Collider& barrelVolume = *barrel.getComponent<Collider>();
    // The nearest body up the hierarchy owns the volume, so the turret's wins over the kart's.
    EXPECT_EQ(barrelVolume.attachedRigidbody(), &turretBody);
    step();
    EXPECT_EQ(seen(kart), Names{"Barrel"}) << "two bodies";

    engine.world().destroy(turretBody);
    engine.frame(0.0f);
    EXPECT_EQ(barrelVolume.attachedRigidbody(), kart.getComponent<Rigidbody>());
    // Moving the barrel away and back would start a new touch if it still had a separate body. The
    // single "Barrel" entry afterwards shows that it now counts as part of the kart.
    barrel.transform().setPosition(Vec3(0, 0, 80));
    step();
    barrel.transform().setPosition(Vec3(0, 0, 50.5f));
    step();
    EXPECT_EQ(seen(kart), Names{"Barrel"}) << "now one body: no new touch";

    engine.world().destroy(*kart.getComponent<Rigidbody>());
    engine.frame(0.0f);
    EXPECT_EQ(barrelVolume.attachedRigidbody(), nullptr);
}

TEST_F(ContactTest, DestroyedBodyTakesItsVolumesAlong) {
    // The child exists before its parent, so it is freed after it: nothing may reach across.
    GameObject& ricochet = volume("Ricochet", Vec3(0, 0, 0));
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    ricochet.transform().setParent(&bullet.transform());
    GameObject& target = volume("Target", Vec3(0.5f, 0, 0));
    step();
    // Copied and sorted because both entries arrive in the same step, and the test does not depend
    // on their order.
    Names heard = seen(target);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Names{"Bullet", "Ricochet"}));

    engine.world().destroy(bullet);
    engine.frame(0.0f);
    // The probe is put where the bullet and ricochet were. Hearing just "Target" shows that
    // destroying the parent removed the child's volume as well.
    GameObject& probe = body("Probe", Vec3(0, 0, 0));
    step();
    EXPECT_EQ(seen(probe), Names{"Target"});
}

struct CornerCase {
    Vec3 sphereAt;
    bool touches;
};

// gtest finds this overload by argument type and uses it to describe a case in its output.
void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << "sphere at (" << c.sphereAt.x << ", " << c.sphereAt.y << ", " << c.sphereAt.z << ")";
}

class OrientedBoxCornerTest : public ContactTest,
                              public ::testing::WithParamInterface<CornerCase> {};

// A 2×2×2 box turned 45° about y reaches x = ±1.414 only at its corners; its axis-aligned
// bounds reach that far along the whole of z = ±1.414 too.
TEST_P(OrientedBoxCornerTest, SphereNearTheCorner) {
    GameObject& crate = engine.world().createObject("Crate");
    crate.transform().setEulerAngles(Vec3(0, 45, 0));
    crate.addComponent<BoxCollider>().size = Vec3(2.0f);
    GameObject& ball = body("Ball", GetParam().sphereAt);
    ball.getComponent<SphereCollider>()->radius = 0.3f;
    step();
    EXPECT_EQ(seen(ball).size(), GetParam().touches ? 1u : 0u);
}

// In the horizontal plane the box is |x| + |z| ≤ 1.414, and the ball's radius is 0.3. At (1.6, 0)
// the corner is 0.19 away: a touch. At (1.5, 0.4) the face is 0.34 away: none, though the
// axis-aligned bounds are only 0.09 away. At (1.1, 1.1) the ball's centre lies inside those bounds
// but 0.56 from the box, while (0.9, 0.9) is 0.27 away. The last two cases test height above the
// top face at y = 1: gaps of 0.2 and 0.4.
INSTANTIATE_TEST_SUITE_P(Corners, OrientedBoxCornerTest,
                         ::testing::Values(CornerCase{Vec3(1.6f, 0, 0), true},
                                           CornerCase{Vec3(1.5f, 0, 0.4f), false},
                                           CornerCase{Vec3(1.1f, 0, 1.1f), false},
                                           CornerCase{Vec3(0.9f, 0, 0.9f), true},
                                           CornerCase{Vec3(1.3f, 1.2f, 0), true},
                                           CornerCase{Vec3(1.3f, 1.4f, 0), false}),
                         testing_support::NameAsPrinted());

class HandlerActionTest : public ContactTest, public ::testing::WithParamInterface<Hits::Action> {};

// The bullet overlaps both targets, one on each side. The targets have no body, so they cannot
// report each other, and the counts come from the bullet's two pairs alone.
TEST_P(HandlerActionTest, ActingOnTheOtherSideCutsLaterDeliveries) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0));
    GameObject& a = volume("A", Vec3(0.5f, 0, 0));
    GameObject& b = volume("B", Vec3(-0.5f, 0, 0));
    a.getComponent<Hits>()->onEnter = GetParam();
    b.getComponent<Hits>()->onEnter = GetParam();
    const Hits& bulletHits = *bullet.getComponent<Hits>();  // freed only at the end of the frame
    step();
    // Both pairs were found; the first target to hear takes the bullet out, so the other target
    // hears nothing and the bullet hears at most the first.
    EXPECT_EQ(seen(a).size() + seen(b).size(), 1u);
    EXPECT_LE(bulletHits.seen.size(), 1u);
    // Finishes a queued destroy. After this the bullet may be gone, so the checks below read just
    // the two targets.
    engine.frame(0.0f);
    step(3);
    EXPECT_EQ(seen(a).size() + seen(b).size(), 1u);
}

const char* nameOf(Hits::Action action) {
    // Must keep the order of Hits::Action. The strings also become test names, for which gtest
    // accepts only letters, digits and underscores.
    static const char* const names[] = {"None", "Destroy", "SwitchOff", "Deactivate"};
    return names[static_cast<int>(action)];
}

void PrintTo(Hits::Action action, std::ostream* out) {
    *out << nameOf(action);
}

INSTANTIATE_TEST_SUITE_P(Actions, HandlerActionTest,
                         ::testing::Values(Hits::Action::Destroy, Hits::Action::SwitchOff,
                                           Hits::Action::Deactivate),
                         [](const auto& param) { return std::string(nameOf(param.param)); });

// A box that keeps moving is tested with its latest turn and size, whichever of them changed.
TEST_F(ContactTest, MovingBoxIsTestedWithItsLatestTurnAndSize) {
    struct Case {
        const char* name;
        void (*change)(GameObject& bar);
    };
    const Case cases[] = {
        {"turned", [](GameObject& bar) { bar.transform().setEulerAngles(Vec3(0, 90, 0)); }},
        {"stretched", [](GameObject& bar) { bar.transform().setLocalScale(Vec3(1, 1, 20)); }},
        {"resized",
         [](GameObject& bar) { bar.getComponent<BoxCollider>()->size = Vec3(0.2f, 0.2f, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh{1};
        // A bar along x, flying along z beside a post that only a bar along z would reach.
        GameObject& bar = fresh.world().createObject("Bar");
        bar.addComponent<BoxCollider>().size = Vec3(4, 0.2f, 0.2f);
        bar.addComponent<Hits>();
        bar.addComponent<Rigidbody>().velocity = Vec3(0, 0, 1);
        GameObject& post = fresh.world().createObject("Post");
        post.transform().setPosition(Vec3(0, 0, 1.5f));
        post.addComponent<SphereCollider>().radius = 0.2f;
        // Two steps with the old shape come first, so the change must replace values already in
        // use. The post's near side is at z = 1.3, while the bar reaches about 0.14. Each change
        // makes it extend 2 along z: by the 90° turn, by 0.1 × 20, or by half of 4.
        fresh.physics().step(0.02f);
        fresh.physics().step(0.02f);
        EXPECT_TRUE(seen(bar).empty()) << "the bar along x falls short";
        c.change(bar);
        fresh.physics().step(0.02f);
        EXPECT_EQ(seen(bar), Names{"Post"});
    }
}

// A large volume must be found both as the bodyless side, with a kart far from the road's centre
// at z = 400 of 500, and as the side with the body, with a flag near the field's corner. The
// fillers at y = 30 touch neither group.
TEST_F(ContactTest, LargeVolumesAreFoundBothWays) {
    GameObject& road = engine.world().createObject("Road");
    road.addComponent<BoxCollider>().size = Vec3(10, 1, 1000);
    road.addComponent<Hits>();
    GameObject& kart = body("Kart", Vec3(0, 0, 400));
    for (int i = 0; i < 10; ++i) volume("Filler", Vec3(0, 30, float(i) * 10));

    GameObject& field = engine.world().createObject("Field");
    field.transform().setPosition(Vec3(0, 100, 0));
    field.addComponent<BoxCollider>().size = Vec3(200, 1, 200);
    field.addComponent<Rigidbody>().isKinematic = true;
    field.addComponent<Hits>();
    volume("Flag", Vec3(90, 100, -90));
    step();
    EXPECT_EQ(seen(kart), Names{"Road"});
    EXPECT_EQ(seen(field), Names{"Flag"});
}

TEST_F(ContactTest, CopiedTemplateReportsWithTheCopysBody) {
    // The component types, including the local Hits, are registered before the template is
    // instantiated.
    engine::registerPhysicsComponents();
    engine::ComponentTypes::instance().add<Hits>("Hits");
    GameObject& bulletTemplate = engine.world().createAsset("Bullet");
    bulletTemplate.addComponent<Rigidbody>().velocity = Vec3(0, 0, 10);
    GameObject& tip = engine.world().createObject("Tip", &bulletTemplate.transform());
    tip.addComponent<SphereCollider>();
    tip.addComponent<Hits>();
    GameObject& target = volume("Target", Vec3(0, 0, 0.5f));
    // The template's tip is 0.5 from the target and has a body above it, so it would report here
    // if templates took part.
    step(3);
    EXPECT_TRUE(seen(target).empty()) << "templates never touch anything";

    GameObject& copy =
        engine.world().instantiate(bulletTemplate, Vec3(0, 0, 0), engine::Quat(1, 0, 0, 0));
    Collider& copiedTip = *copy.transform().child(0)->gameObject().getComponent<Collider>();
    // The copied volume must point to the copy's own Rigidbody. A link to the template's body
    // would tie it to an object that never takes part.
    EXPECT_EQ(copiedTip.attachedRigidbody(), copy.getComponent<Rigidbody>());
    step();
    EXPECT_EQ(seen(target), Names{"Tip"});
    EXPECT_GT(copy.transform().position().z, 0.0f);
}

TEST_F(ContactTest, FrameRunsThePhysicsStep) {
    GameObject& bullet = body("Bullet", Vec3(0, 0, 0), false, Vec3(0, 0, 10));
    GameObject& target = volume("Target", Vec3(0, 0, 1.5f));
    // Thirty frames of 1/60 make half a second, or about 5 units at velocity 10. The bound of 4
    // leaves room for however the frames divide into steps, and the bullet has passed the target
    // at 1.5 by then.
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_GT(bullet.transform().position().z, 4.0f);
    EXPECT_EQ(seen(target), Names{"Bullet"});
}

TEST_F(ContactTest, BadShapesAreReportedOnceAndDoNoHarm) {
    // Created before the bad shapes so that it catches their warnings.
    engine::LogRecorder log;
    GameObject& kart = body("Kart", Vec3(0, 0, 0));
    GameObject& lost = volume("Lost", Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    GameObject& inverted = volume("Inverted", Vec3(0.5f, 0, 0));
    inverted.getComponent<SphereCollider>()->radius = -0.5f;
    step(3);
    EXPECT_EQ(seen(kart), Names{"Inverted"});
    // Three steps but two lines: one warning per bad object, not one per step. The inverted sphere
    // is still found by the kart despite its radius.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "'Lost'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "'Inverted' has a negative radius"));

    // A finite position whose square, 1e60, overflows a float. The volume must come through this
    // and the earlier NaN, and be found normally once it has a usable position.
    lost.transform().setPosition(Vec3(0, 0, 1e30f));
    step();
    lost.transform().setPosition(Vec3(-0.5f, 0, 0));
    step();
    EXPECT_EQ(seen(kart), (Names{"Inverted", "Lost"}));
}

}  // namespace
