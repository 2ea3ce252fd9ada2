#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/BurnEffect.h"
#include "game/core/IDamageable.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
}

namespace game {

// An orb target floating over the track: shots raise its value up to a maximum, and the kart that
// drives into it takes an orb of its element and value.
class OrbBehaviour : public engine::Behaviour, public IInteractable, public IDamageable {
public:
    static constexpr std::array<const char*, 4> kOrbTitles{"BULLET", "FIRE", "ICE", "LIGHTNING"};
    static constexpr float kPulse = 0.3f;
    static constexpr float kPulseSeconds = 0.075f;
    static constexpr float kCollectEffectSeconds = 2.0f;

    OrbTypes OrbType = OrbTypes::Bullet;
    float OrbValue = 0;
    BurnEffect burn;

    void Start() override;
    void Update() override;
    // Shows the model, title and value of the current element and value.
    void SetOrb();
    void Hit(float DMG, OrbTypes type) override;
    void Interact() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    float MaxOrbValue = 125;
    std::vector<engine::Ref<engine::GameObject>> Orbs;
    engine::Ref<engine::Label> OrbTitle;
    engine::Ref<engine::Label> OrbValueText;
    engine::Ref<engine::GameObject> CurrentOrb;
};

}  // namespace game
