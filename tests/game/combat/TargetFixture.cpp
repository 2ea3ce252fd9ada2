/*
 * Builds the kart scene with a particle spawner and gives tests a way to place template copies and
 * read their state. Templates are loaded on first use and then copied, and the readers all find
 * their object through a path below the owner.
 */
#include "TargetFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace combat_test {

TargetFixture::TargetFixture() {
    // Set before build(), which needs it. The effects come second because addEffects looks up the
    // pool that buildScene has to provide.
    engine.setSceneBuilder([this](engine::World& world, const std::string&) {
        buildScene(world);
        addEffects(world);
    });
    build();
}

void TargetFixture::addEffects(engine::World& world) {
    auto* pool = world.findObjectOfType<game::ObjectPool>();
    // Leaves only this function on failure; the constructor carries on.
    ASSERT_NE(pool, nullptr);
    auto& particles = world.createObject("Particles").addComponent<game::ParticleManager>();
    const std::pair<engine::Ref<engine::GameObject>*, const char*> effects[] = {
        {&particles.OrbCollectParticle, "OrbCollectParticle"},
        {&particles.HitParticle, "HitParticle"},
        {&particles.KartExplosionParticle, "KartExplosionParticle"},
        {&particles.BulletHit, "BulletHit"},
        {&particles.FireHit, "FireHit"},
        {&particles.IceHit, "IceHit"},
        {&particles.LightningHit, "LightningHit"}};
    for (const auto& [effect, name] : effects) {
        *effect = loader.loadTemplate(world, name);
        // Pool and spawner share one handle, so both refer to the same template object.
        pool->objectsToPool.push_back({*effect, 2});
    }
}

engine::GameObject& TargetFixture::place(const std::string& name, const engine::Vec3& at) {
    // The first use of a name creates an empty handle, which is filled through this reference;
    // later calls copy the same template.
    engine::Ref<engine::GameObject>& authored = templates_[name];
    if (!authored) authored = loader.loadTemplate(engine.world(), name);
    // The test stops here: gtest reports the exception as its failure.
    if (!authored) throw std::runtime_error("no template '" + name + "'");
    engine::GameObject& copy = engine.world().instantiate(*authored);
    copy.transform().setPosition(at);
    return copy;
}

// A wrong path fails the test but returns the owner's object, so the caller can go on without a
// null check.
engine::GameObject& TargetFixture::part(const engine::Component& owner, std::string_view path) {
    engine::Transform* node = owner.transform().find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? node->gameObject() : owner.gameObject();
}

const std::string& TargetFixture::text(const engine::Component& owner, std::string_view path) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone = "(no label)";
    const auto* label = part(owner, path).getComponent<engine::Label>();
    return label ? label->text : kNone;
}

engine::Color TargetFixture::color(const engine::Component& owner, std::string_view path) {
    const auto* mesh = part(owner, path).getComponent<engine::MeshRenderer>();
    // -1 lies outside the colour range, so a missing mesh can't pass for a real colour.
    return mesh ? mesh->color : engine::Color(-1.0f);
}

bool TargetFixture::shown(const engine::Component& owner, std::string_view path) {
    return part(owner, path).activeInHierarchy();
}

bool TargetFixture::hasVolume(const engine::Component& owner) {
    const auto* volume = owner.getComponent<engine::Collider>();
    return volume && volume->enabled();
}

engine::RecordingHaptics& TargetFixture::haptics() {
    // Throws std::bad_cast if the engine runs with other haptics.
    return dynamic_cast<engine::RecordingHaptics&>(engine.haptics());
}

}  // namespace combat_test
