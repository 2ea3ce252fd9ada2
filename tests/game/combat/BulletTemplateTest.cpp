/*
 * Loads the authored Bullet template, registers it with the pool and checks that a fired copy is
 * wired to its own collider, looks and ricochet area. The fixture's template pointer and the pool
 * entry are both set before fire is called, so the bullet under test comes from the authored data.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/ObjectPool.h"

namespace combat_test {
namespace {

using game::OrbTypes;

class BulletTemplateTest : public CombatFixture {
protected:
    engine::SceneLoader loader;
};

TEST_F(BulletTemplateTest, AuthoredBulletIsWiredToItsOwnParts) {
    // Drops what the fixture logged during setup, so any line found after loading comes from the
    // load itself.
    log.lines.clear();
    const engine::Ref<engine::GameObject> authored(loader.loadTemplate(engine.world(), "Bullet"));
    ASSERT_TRUE(authored);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    bulletTemplate = authored.get();
    game::ObjectPool::Instance()->objectsToPool.push_back({authored, 0});
    game::BulletBehaviour& bullet = fire(OrbTypes::Lightning, 1);
    engine::GameObject& copy = bullet.gameObject();

    // Compares addresses, since a reference still pointing into the template would look right but
    // switch the wrong object's collider.
    EXPECT_EQ(bullet.bulletCollider.get(), copy.getComponent<engine::BoxCollider>());
    EXPECT_EQ(bullet.bulletCollider->size, engine::Vec3(0.4f, 0.4f, 0.8f));
    EXPECT_NE(copy.getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_EQ(bullet.Bullets.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(bullet.Bullets[i]);
        // Ties the order of the looks to the element names, as the bullet picks its look by
        // element index. The shot is Lightning, so just entry 3 is active.
        EXPECT_EQ(bullet.Bullets[i]->name(), game::kOrbTypeNames[i]);
        EXPECT_EQ(bullet.Bullets[i]->transform().parent(), &copy.transform());
        EXPECT_EQ(bullet.Bullets[i]->activeSelf(), i == 3);
    }

    game::RicochetArea& area = areaOf(bullet);
    EXPECT_FALSE(area.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(area.getComponent<engine::SphereCollider>()->radius, 1.0f);
    StubTarget& first = target("First", {0, 1, 3});
    // A real hit is needed here: the area starts inactive, and opening it proves that the bullet's
    // own link leads to this child.
    touch(bullet, first.gameObject());
    EXPECT_TRUE(area.gameObject().activeSelf()) << "the authored area is the one that opens";
}

}  // namespace
}  // namespace combat_test
