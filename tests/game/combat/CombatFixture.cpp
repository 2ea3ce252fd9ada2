/*
 * Builds a combat scene in code and gives tests short ways to drive it. The constructor loads the
 * game scene, makes a bullet template and lists it with five hit effects in the object pool. From
 * then on fire() draws bullets from that pool and run() steps the engine frame by frame. touch()
 * calls the trigger handlers directly, so a test picks the moment of contact itself.
 */
#include "CombatFixture.h"

#include <string>
#include <utility>

#include "engine/data/EngineComponents.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/AuthoredField.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace combat_test {

namespace {

engine::GameObject& buildBulletTemplate(engine::World& world) {
    engine::GameObject& root = world.createAsset("Bullet");
    root.addComponent<engine::Rigidbody>();
    auto& volume = root.addComponent<engine::BoxCollider>();
    volume.size = {0.4f, 0.4f, 0.8f};
    auto& bullet = root.addComponent<game::BulletBehaviour>();
    bullet.bulletCollider = engine::Ref(&volume);
    // One look per element, added to Bullets in the order of kOrbTypeNames and named after its
    // element.
    for (const char* look : game::kOrbTypeNames) {
        bullet.Bullets.emplace_back(&world.createAsset(look, &root.transform()));
    }
    // The area starts inactive under the bullet's root. areaOf() finds it by this name, so the two
    // must change together.
    engine::GameObject& area = world.createAsset("RicochetArea", &root.transform());
    area.setActive(false);
    area.addComponent<engine::SphereCollider>().radius = 1.0f;
    area.addComponent<game::RicochetArea>();
    testing_support::setAuthored(bullet, "RicochetArea", engine::Ref<engine::GameObject>(&area));
    return root;
}

}  // namespace

// loadGame() has to come before the game manager is used, because the player's speed is set
// through its instance.
CombatFixture::CombatFixture() {
    engine::registerEngineComponents();
    loadGame();
    engine::World& world = engine.world();
    game::EX_GameManager::Instance()->player->CarSpeed = 10.0f;
    bulletTemplate = &buildBulletTemplate(world);
    // The scope stays open to the end of the constructor, so the pool and the particle manager get
    // their lists while it is still in force.
    engine::World::BuildScope scope(world);
    auto& pool = world.createObject("ObjectPool").addComponent<game::ObjectPool>();
    pool.objectsToPool.push_back({engine::Ref(bulletTemplate), 1});
    auto& particles = world.createObject("Particles").addComponent<game::ParticleManager>();
    // Pointers to the manager's own fields let one loop fill a field and list the same asset in
    // the pool.
    const std::pair<engine::Ref<engine::GameObject>*, const char*> effects[] = {
        {&particles.BulletHit, "BulletHit"},
        {&particles.FireHit, "FireHit"},
        {&particles.IceHit, "IceHit"},
        {&particles.LightningHit, "LightningHit"},
        {&particles.HitParticle, "HitParticle"}};
    for (const auto& [effect, name] : effects) {
        *effect = engine::Ref(&world.createAsset(name));
        pool.objectsToPool.push_back({*effect, 1});
    }
}

void CombatFixture::run(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i) engine.frame(frameSeconds);
}

game::BulletBehaviour& CombatFixture::fire(game::OrbTypes type, float DMG, const engine::Vec3& at) {
    engine::GameObject* copy = game::ObjectPool::Instance()->GetPooledObject(
        *bulletTemplate, at, engine::Quat(1, 0, 0, 0), nullptr);
    // The pool must hand out a copy here: the result is used without a check.
    auto& bullet = *copy->getComponent<game::BulletBehaviour>();
    bullet.BulletType = type;
    bullet.DMG = DMG;
    // Comes after type and damage, so that the look is set from these values and not from those of
    // an earlier flight.
    bullet.SetBullet();
    return bullet;
}

StubTarget& CombatFixture::target(const char* name, const engine::Vec3& at, const char* tag) {
    engine::GameObject& object = engine.world().createObject(name);
    object.setTag(tag);
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>().size = {2.0f, 2.0f, 1.0f};
    return object.addComponent<StubTarget>();
}

engine::GameObject& CombatFixture::prop(const char* name, const char* tag, const engine::Vec3& at) {
    engine::World& world = engine.world();
    engine::GameObject& object = world.createObject(name);
    object.setTag(tag);
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>();
    // The pieces' volumes start disabled, which leaves the root's box as the one live volume.
    for (const char* piece : {"Left", "Right"}) {
        engine::GameObject& child = world.createObject(piece, &object.transform());
        child.addComponent<engine::BoxCollider>().setEnabled(false);
    }
    return object;
}

void CombatFixture::touch(game::BulletBehaviour& bullet, engine::GameObject& other) {
    // The other object needs a collider of its own, as one on a child is not looked for.
    bullet.OnTriggerEnter(*other.getComponent<engine::Collider>());
}

void CombatFixture::touch(game::RicochetArea& area, engine::GameObject& other) {
    area.OnTriggerEnter(*other.getComponent<engine::Collider>());
}

game::RicochetArea& CombatFixture::areaOf(game::BulletBehaviour& bullet) {
    return *bullet.transform()
                .find("RicochetArea")
                ->gameObject()
                .getComponent<game::RicochetArea>();
}

bool CombatFixture::inPool(const game::BulletBehaviour& bullet) {
    const engine::Transform* parent = bullet.transform().parent();
    // Being inactive is not enough: the parent must be the pool root. Its name has a space, unlike
    // the "ObjectPool" object made in the constructor.
    return !bullet.gameObject().activeSelf() && parent &&
           parent->gameObject().name() == "Object Pool";
}

void CombatFixture::setKartDamage(float points) {
    auto* stats = game::PlayerStatManager::Instance();
    // Two keys of slope 1 make a straight line, so between 0 and 2000 the curve gives back its
    // input: 50 points stay 50.
    stats->DamageCurve.keys = {{0, 0, 1, 1}, {2000, 2000, 1, 1}};
    stats->GateDamageValue = points;
}

}  // namespace combat_test
