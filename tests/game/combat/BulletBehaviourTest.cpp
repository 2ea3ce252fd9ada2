/*
 * Checks a bullet from the shot to its return to the pool: look, speed, damage, hit effects,
 * sounds, knocked-over props and the lightning bullet's jump to a second target. Most tests take a
 * bullet from fire, hand it a contact with touch and then inspect the target, the bullet and the
 * pool, using run where a timer or a throw has to elapse. The last two tests leave the contacts to
 * the frame loop instead. Bullets are reused, so what one shot leaves behind in the ignore list,
 * the ricochet area or a pending redirect matters to the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Trace.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"
#include "support/SoundPlays.h"

namespace combat_test {
namespace {

using game::BulletBehaviour;
using game::OrbTypes;
using Received = StubTarget::Received;

class BulletBehaviourTest : public CombatFixture {
protected:
    // Dereferences the component without a check, so the bullet must carry a Rigidbody.
    static engine::Rigidbody& body(BulletBehaviour& bullet) {
        return *bullet.getComponent<engine::Rigidbody>();
    }
    // The object that holds the ricochet area, whose active state and scale show whether the area
    // is open.
    static engine::GameObject& area(BulletBehaviour& bullet) { return areaOf(bullet).gameObject(); }
};

TEST_F(BulletBehaviourTest, SetBulletShowsOnlyTheLookOfItsElement) {
    BulletBehaviour& bullet = fire(OrbTypes::Ice, 1);
    // The looks are indexed by element in the order Bullet, Fire, Ice, Lightning, so Ice is entry
    // 2.
    for (std::size_t i = 0; i < bullet.Bullets.size(); ++i) {
        EXPECT_EQ(bullet.Bullets[i]->activeSelf(), i == 2) << bullet.Bullets[i]->name();
    }
}

TEST_F(BulletBehaviourTest, FliesAheadAtThreeTimesTheKartSpeedOfTheMomentItIsHandedOut) {
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 1);
    // Changed after the shot to show that the speed was fixed when the bullet was handed out: 30
    // is three times the kart's earlier 10, whereas a later reading would give 297.
    game::EX_GameManager::Instance()->player->CarSpeed = 99;
    EXPECT_EQ(body(bullet).velocity, engine::Vec3(0, 0, 30));
    EXPECT_FALSE(body(bullet).isKinematic);
}

TEST_F(BulletBehaviourTest, BulletThatMeetsNothingIsBackInThePoolAfterThreeQuarterSeconds) {
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 1);
    // Five steps fall short of 0.75 s and the sixth reaches it, which pins the lifetime from both
    // sides.
    run(5);
    EXPECT_FALSE(inPool(bullet));
    run(1);
    EXPECT_TRUE(inPool(bullet));
    EXPECT_FALSE(bullet.bulletCollider->enabled());
}

TEST_F(BulletBehaviourTest, DamageIsDmgPlusTheKartDamageAtContact) {
    StubTarget& gate = target("Gate", {0, 1, 3});
    BulletBehaviour& bullet = fire(OrbTypes::Fire, 5);
    setKartDamage(7);  // a gate passed between the shot and the impact
    touch(bullet, gate.gameObject());
    // 5 from the shot plus the 7 set afterwards makes 12. Adding the kart damage at firing time
    // would miss the change.
    EXPECT_EQ(gate.hits, (std::vector<Received>{{12, OrbTypes::Fire}}));
    EXPECT_TRUE(inPool(bullet));
}

TEST_F(BulletBehaviourTest, HitIsTracedWithTargetDamageAndElement) {
    struct Recorder final : engine::TraceSink {
        // Ignores other events, since whatever else is traced during the test arrives at this sink
        // too.
        void event(std::string_view name,
                   std::initializer_list<engine::TraceField> fields) override {
            if (name != "hit") return;
            for (const auto& f : fields) {
                // The view is copied into a std::string because the text it points to need not
                // outlive the call.
                if (f.name == "target") target = std::get<std::string_view>(f.value);
                if (f.name == "damage") damage = std::get<float>(f.value);
                if (f.name == "element") element = std::get<std::string_view>(f.value);
            }
        }
        std::string target, element;
        float damage = 0;
    } recorder;
    engine::Trace::setSink(&recorder);
    StubTarget& gate = target("Gate", {0, 1, 3});
    setKartDamage(2);
    touch(fire(OrbTypes::Ice, 3), gate.gameObject());
    // The recorder is local to this test, so the sink must be cleared before it goes out of scope
    // or later events would reach a dead object.
    engine::Trace::setSink(nullptr);
    EXPECT_EQ(recorder.target, "Gate");
    // 3 from the shot plus 2 from the kart.
    EXPECT_FLOAT_EQ(recorder.damage, 5);
    EXPECT_EQ(recorder.element, "Ice");
}

TEST_F(BulletBehaviourTest, HitPlaysTheEffectOfItsElementJustBehindTheBullet) {
    game::ParticleManager& particles = *game::ParticleManager::Instance();
    // The order matches the numeric values of OrbTypes, because the loop below uses one index for
    // both.
    const engine::Ref<engine::GameObject>* effects[] = {&particles.BulletHit, &particles.FireHit,
                                                        &particles.IceHit, &particles.LightningHit};
    for (int element = 0; element < 4; ++element) {
        const auto type = static_cast<OrbTypes>(element);
        const auto* idle = game::ObjectPool::Instance()->GetObjectPool(**effects[element]);
        // With exactly one idle copy, the object that the hit takes from the pool is known
        // beforehand. The check must come before the shot, while that copy is still idle.
        ASSERT_TRUE(idle && idle->size() == 1) << game::OrbTypeName(type);
        // Holds its own reference, as the hit may take the object off the idle list that front()
        // refers to.
        const engine::Ref<engine::GameObject> effect(idle->front());
        StubTarget& struck = target("Struck", {0, 1, 3});
        touch(fire(type, 1, {element * 10.0f, 2, 3}), struck.gameObject());
        EXPECT_TRUE(effect->activeSelf()) << game::OrbTypeName(type);
        // The bullet is at z = 3 and flies toward +Z, so one unit behind it is z = 2. A different
        // x for each element keeps a position left by an earlier case from passing.
        EXPECT_EQ(effect->transform().position(), engine::Vec3(element * 10.0f, 2, 2));
    }
}

TEST_F(BulletBehaviourTest, PlainBulletDamagesOnlyItsFirstTarget) {
    StubTarget& first = target("First", {0, 1, 3});
    StubTarget& second = target("Second", {0, 1, 3.5f});
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    touch(bullet, first.gameObject());
    // The rest of the test is about a bullet that is already finished, so it stops here if the
    // first hit did not return it.
    ASSERT_TRUE(inPool(bullet));
    // A bullet in the pool is inactive, so the contact system never delivers this; the handler
    // must still leave the second target alone.
    touch(bullet, second.gameObject());
    EXPECT_EQ(first.hits.size(), 1u);
    EXPECT_TRUE(second.hits.empty());
}

TEST_F(BulletBehaviourTest, ObjectEnteredTwiceCountsOnce) {
    // The Obstacle tag leaves the bullet flying after the first contact, so the second one meets a
    // live bullet.
    StubTarget& obstacle = target("Wall", {0, 1, 3}, "Obstacle");
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    touch(bullet, obstacle.gameObject());
    touch(bullet, obstacle.gameObject());
    EXPECT_EQ(bullet.IgnoreList.size(), 1u);
}

TEST_F(BulletBehaviourTest, ObstacleTaggedDamageableIsOnlyRecorded) {
    // This target could take damage, but its tag decides first: the contact goes on the ignore
    // list and the bullet keeps both its flight and its collider.
    StubTarget& obstacle = target("Wall", {0, 1, 3}, "Obstacle");
    BulletBehaviour& bullet = fire(OrbTypes::Fire, 4);
    touch(bullet, obstacle.gameObject());
    EXPECT_TRUE(obstacle.hits.empty());
    EXPECT_TRUE(bullet.IsIgnored(obstacle.gameObject()));
    EXPECT_TRUE(bullet.gameObject().activeSelf()) << "bullets fly through obstacles";
    EXPECT_TRUE(bullet.bulletCollider->enabled());
}

TEST_F(BulletBehaviourTest, UntaggedObjectWithoutDamageDoesNotStopTheBullet) {
    engine::GameObject& scenery = engine.world().createObject("Tree");
    scenery.addComponent<engine::BoxCollider>();
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    touch(bullet, scenery);
    // The object is remembered although nothing happens to it, so a second contact with it would
    // be skipped as well.
    EXPECT_TRUE(bullet.IsIgnored(scenery));
    EXPECT_TRUE(bullet.gameObject().activeSelf());
}

TEST_F(BulletBehaviourTest, DamageAndKnockedOverPropsSoundAHitAndScenerySoundsNothing) {
    engine::GameObject& scenery = engine.world().createObject("Tree");
    scenery.addComponent<engine::BoxCollider>();
    struct Case {
        const char* name;
        engine::GameObject& object;
        int hits;
    };
    const Case cases[] = {
        {"damageable", target("Gate", {0, 1, 3}).gameObject(), 1},
        {"barricade", prop("Barricade", "Barricade", {0, 0.5f, 5}), 1},
        {"cone", prop("Cone", "Cone", {2, 0.5f, 5}), 1},
        {"scenery", scenery, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on across cases, so the difference from before the shot is compared
        // instead of the total.
        const int before = testing_support::soundPlays(game::Sound::Hit);
        touch(fire(OrbTypes::Bullet, 4), c.object);
        EXPECT_EQ(testing_support::soundPlays(game::Sound::Hit) - before, c.hits);
    }
}

TEST_F(BulletBehaviourTest, BarricadeLosesItsVolumeAtOnceAndItsPiecesFly) {
    engine::GameObject& barricade = prop("Barricade", "Barricade", {0, 0.5f, 5});
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    touch(bullet, barricade);
    // Checked before any time passes: the volume has to go with the hit, not at the end of the
    // throw, or the falling barricade would still block others.
    EXPECT_FALSE(barricade.getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(inPool(bullet));
    run(9);  // the one-second throw
    for (std::size_t i = 0; i < 2; ++i) {
        // The barricade stood at z = 5 and its pieces land at z = 13. Sideways the test accepts
        // any whole number from -2 to 1 instead of one fixed place.
        const engine::Vec3 landed = barricade.transform().child(i)->position();
        EXPECT_FLOAT_EQ(landed.z, 13.0f);
        EXPECT_GE(landed.x, -2.0f);
        EXPECT_LE(landed.x, 1.0f);
        EXPECT_EQ(landed.x, std::round(landed.x));
    }
}

TEST_F(BulletBehaviourTest, ConeReleasesItsFirstChildWithItsVolumeOn) {
    engine::GameObject& cone = prop("Cone", "Cone", {2, 0.5f, 5});
    engine::GameObject& inside = cone.transform().child(0)->gameObject();
    // Switched off beforehand so that the activeSelf check below proves that the hit turned it on.
    inside.setActive(false);
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    touch(bullet, cone);
    EXPECT_FALSE(cone.getComponent<engine::Collider>()->enabled());
    // The child must leave the cone before the throw, or it would be carried along to z = 13. Its
    // world position stays where the cone stood.
    EXPECT_EQ(inside.transform().parent(), nullptr);
    EXPECT_EQ(inside.transform().position(), engine::Vec3(2, 0.5f, 5));
    EXPECT_TRUE(inside.activeSelf());
    EXPECT_TRUE(inside.getComponent<engine::Collider>()->enabled());
    run(9);
    // The cone flies 8 units ahead, from 5 to 13, while the released child ends at a scale of 1.5.
    EXPECT_FLOAT_EQ(cone.transform().position().z, 13.0f);
    EXPECT_FLOAT_EQ(inside.transform().localScale().x, 1.5f);
}

// A target that is damageable and also a barricade or cone runs the finishing step twice in one
// contact; a lightning bullet has a redirect pending as well.
TEST_F(BulletBehaviourTest, FinishedBulletGoesBackToThePoolOnlyOnce) {
    const struct {
        OrbTypes type;
        const char* tag;
    } cases[] = {{OrbTypes::Bullet, "Cone"}, {OrbTypes::Lightning, "Barricade"}};
    for (const auto& c : cases) {
        StubTarget& both = target("Both", {0, 1, 3}, c.tag);
        // Gives the target two child pieces, so the barricade and cone handling has children to
        // work on.
        for (const char* piece : {"A", "B"}) {
            engine.world().createObject(piece, &both.transform());
        }
        BulletBehaviour& bullet = fire(c.type, 4);
        touch(bullet, both.gameObject());
        // Waits until the redirect would have fired, since that is the other way by which a
        // finished lightning bullet could be returned again.
        run(2);  // past the lightning redirect
        EXPECT_TRUE(inPool(bullet)) << c.tag;
        // A copy returned twice would stand twice in the pool's idle list.
        const auto* idle = game::ObjectPool::Instance()->GetObjectPool(*bulletTemplate);
        ASSERT_NE(idle, nullptr);
        // inPool alone would also accept a double return, so the entries for this bullet are
        // counted. A second entry would let two later shots share one object.
        EXPECT_EQ(std::count(idle->begin(), idle->end(),
                             engine::Ref<engine::GameObject>(&bullet.gameObject())),
                  1)
            << c.tag;
    }
}

TEST_F(BulletBehaviourTest, LightningStopsAndOpensItsAreaAtTheFirstHit) {
    StubTarget& first = target("First", {0, 1, 3});
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    touch(bullet, first.gameObject());
    // The damage is exactly the 4 of the shot, as no kart damage has been set in this test.
    EXPECT_EQ(first.hits, (std::vector<Received>{{4, OrbTypes::Lightning}}));
    EXPECT_TRUE(bullet.gameObject().activeSelf());
    // Unlike a plain bullet, this one stays active after the hit. It is held still as a kinematic
    // body while the area, scaled up to 15, collects targets.
    EXPECT_TRUE(body(bullet).isKinematic);
    EXPECT_TRUE(area(bullet).activeSelf());
    EXPECT_EQ(area(bullet).transform().localScale(), engine::Vec3(15));
}

TEST_F(BulletBehaviourTest, LightningTurnsLevelTowardTheNearestCollectedTarget) {
    StubTarget& first = target("First", {0, 1, 3});
    StubTarget& far = target("Far", {-9, 1, 9});
    // Measured from the bullet at (0, 1, 3), Near is (4, 5, 4) away, about 7.5 units, and Far is
    // (-9, 0, 6), about 10.8. Near is also higher up, which makes the level heading visible.
    StubTarget& near = target("Near", {4, 6, 7});
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    bullet.transform().setPosition({0, 1, 3});  // where it met the first target
    touch(bullet, first.gameObject());
    // Feeds the area by hand, with the struck target among the contacts to show that it is left
    // out.
    for (StubTarget* seen : {&first, &far, &near}) touch(areaOf(bullet), seen->gameObject());
    run(1);  // the 0.125 s wait
    EXPECT_FALSE(body(bullet).isKinematic);
    // The height difference is dropped before normalizing, so the full speed of 30 goes into the
    // level direction: about 21.2 each on X and Z.
    const engine::Vec3 heading = glm::normalize(engine::Vec3(4, 0, 4));
    EXPECT_NEAR(body(bullet).velocity.x, heading.x * 30, 1e-3);
    EXPECT_NEAR(body(bullet).velocity.y, 0, 1e-3);
    EXPECT_NEAR(body(bullet).velocity.z, heading.z * 30, 1e-3);
    EXPECT_EQ(areaOf(bullet).ricochetPoints.size(), 2u) << "the first target is not collected";
}

TEST_F(BulletBehaviourTest, LightningWithNothingCollectedGoesBackAfterTheWait) {
    StubTarget& first = target("First", {0, 1, 3});
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    touch(bullet, first.gameObject());
    // When the wait ends without a target there is nowhere to turn, so the bullet is returned
    // instead of hanging in place.
    run(1);
    EXPECT_TRUE(inPool(bullet));
}

TEST_F(BulletBehaviourTest, LightningSecondHitFinishesIt) {
    StubTarget& first = target("First", {0, 1, 3});
    StubTarget& second = target("Second", {0, 1, 6});
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    touch(bullet, first.gameObject());
    touch(areaOf(bullet), second.gameObject());
    run(1);
    // The ignore list has to survive the redirect, or the bullet could strike its first target
    // again on the way out.
    touch(bullet, first.gameObject());
    EXPECT_EQ(first.hits.size(), 1u) << "never back to the first target";
    // Only two targets are struck per lightning shot; the second hit returns the bullet instead of
    // opening the area again.
    touch(bullet, second.gameObject());
    EXPECT_EQ(second.hits.size(), 1u);
    EXPECT_TRUE(inPool(bullet));
}

TEST_F(BulletBehaviourTest, ReusedBulletStartsClean) {
    StubTarget& first = target("First", {20, 1, 3});  // out of the path
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    touch(bullet, first.gameObject());
    // Leaves a collected target behind, so the bullet goes back with a full area, an ignored
    // object and a redirect still waiting.
    touch(areaOf(bullet), target("Other", {23, 1, 3}).gameObject());
    bullet.DestroyBullet();
    BulletBehaviour& again = fire(OrbTypes::Bullet, 4);
    // Everything below depends on the pool handing out the very same object, so the test stops if
    // it does not.
    ASSERT_EQ(&again, &bullet);
    // Leftovers from the lightning shot would make the plain one skip targets, stay frozen in
    // place or sweep with an area it should not have.
    EXPECT_TRUE(bullet.IgnoreList.empty());
    EXPECT_FALSE(area(bullet).activeSelf());
    EXPECT_EQ(area(bullet).transform().localScale(), engine::Vec3(1));
    EXPECT_TRUE(areaOf(bullet).ricochetPoints.empty());
    EXPECT_TRUE(bullet.bulletCollider->enabled());
    EXPECT_FALSE(body(bullet).isKinematic);
    run(1);  // the redirect of the earlier use must not act on this one
    EXPECT_FALSE(inPool(bullet));
    touch(bullet, first.gameObject());
    // The target was ignored by the earlier use and is hit again by this one, which shows that the
    // ignore list belongs to a single shot.
    EXPECT_EQ(first.hits.size(), 2u);
}

// Through the frame loop and the contact system.
TEST_F(BulletBehaviourTest, FlyingPlainBulletHitsTheFirstOfTwoTargetsInItsPath) {
    StubTarget& first = target("First", {0, 1, 3});
    // The targets stand one unit apart, which a bullet at 30 units per second crosses in 1/30 s.
    // Both can come within reach in the same step, and still only the nearer one may be damaged.
    StubTarget& second = target("Second", {0, 1, 4});
    run(1);
    BulletBehaviour& bullet = fire(OrbTypes::Bullet, 4);
    run(2);
    EXPECT_EQ(first.hits.size(), 1u);
    EXPECT_TRUE(second.hits.empty());
    EXPECT_TRUE(inPool(bullet));
}

TEST_F(BulletBehaviourTest, FlyingLightningBulletChainsToTheNearestOtherTarget) {
    StubTarget& first = target("First", {0, 1, 3});
    // Near is 6 units from First and Far is 10, on opposite sides, so a hit on Far would mean the
    // wrong choice and not just an overshoot.
    StubTarget& near = target("Near", {6, 1, 3});
    StubTarget& far = target("Far", {-10, 1, 3});
    run(1);
    BulletBehaviour& bullet = fire(OrbTypes::Lightning, 4);
    // Covers the flight to the first target, the 0.125 s wait and the 0.2 s that 6 more units take
    // at speed 30.
    run(4);
    EXPECT_EQ(first.hits.size(), 1u);
    EXPECT_EQ(near.hits.size(), 1u);
    EXPECT_TRUE(far.hits.empty());
    EXPECT_TRUE(inPool(bullet));
}

}  // namespace
}  // namespace combat_test
