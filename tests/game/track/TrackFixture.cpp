/*
 * Adds to the kart scene what an obstacle contact needs, and gives tests helpers to place
 * obstacles and find the effects they trigger. The constructor must build the base scene first,
 * because the pool and the camera rig it wires up are fetched from their running instances.
 */
#include "game/track/TrackFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/ui/Label.h"
#include "game/player/EX_CameraManager.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace track_test {

TrackFixture::TrackFixture() {
    build();
    engine::World& world = engine.world();
    engine::World::BuildScope scope(world);
    auto& particles = world.createObject("Particles").addComponent<game::ParticleManager>();
    engine::GameObject& effect = world.createAsset("ObstacleHitParticle");
    particles.ObstacleHitParticle = engine::Ref(&effect);
    // The pool entry and the particle manager refer to the same asset, so the effect asked for is
    // one the pool holds.
    game::ObjectPool::Instance()->objectsToPool.push_back({engine::Ref(&effect), 1});
    auto* rig = game::EX_CameraManager::Instance();
    engine::GameObject& camera = world.createObject("Camera", &rig->transform());
    rig->Camera = engine::Ref(&camera);
    camera_ = engine::Ref(&camera);
}

game::Obstacles& TrackFixture::obstacle(const char* name, const engine::Vec3& at, int health,
                                        bool destroyOnHit) {
    engine::World& world = engine.world();
    engine::World::BuildScope scope(world);
    engine::GameObject& object = world.createObject(name);
    object.setTag("Obstacle");
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>().size = {2.0f, 2.0f, 1.0f};
    auto& obstacle = object.addComponent<game::Obstacles>();
    obstacle.ObstacleHealth = health;
    obstacle.DestroyOnHit = destroyOnHit;
    // The label is a child of the obstacle, so it moves along with it.
    engine::GameObject& label = world.createObject("Health", &object.transform());
    obstacle.HealthText = engine::Ref(&label.addComponent<engine::Label>());
    return obstacle;
}

std::vector<engine::GameObject*> TrackFixture::hitEffects() {
    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* root : engine.world().roots()) {
        // Copies are recognised by the asset's name and looked for among root objects only.
        // Inactive ones, such as those waiting in the pool, are passed over.
        if (root->name() == "ObstacleHitParticle" && root->activeInHierarchy()) {
            copies.push_back(root);
        }
    }
    return copies;
}

}  // namespace track_test
