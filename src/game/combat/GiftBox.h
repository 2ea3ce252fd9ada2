#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/BurnEffect.h"
#include "game/combat/FreezeEffect.h"
#include "game/core/IDamageable.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
class MeshRenderer;
}  // namespace engine

namespace game {

class OrbBehaviour;

// A box with a health number hiding an orb target of a random element: shot down to zero it
// bursts and releases the orb; the kart driving into it only smashes it.
class GiftBox : public engine::Behaviour, public IInteractable, public IDamageable {
public:
    static constexpr float kHitPulse = 0.1f;
    static constexpr float kHitPulseSeconds = 0.1f;
    static constexpr float kBreakGrowth = 0.25f;
    static constexpr float kBurstSeconds = 0.125f;
    static constexpr float kSmashSeconds = 0.05f;
    static constexpr float kEffectSeconds = 2.0f;

    BurnEffect burn;
    FreezeEffect freeze;

    void Start() override;
    void Update() override;
    // Hands the drawn element and the authored value to the hidden orb.
    void SetOrb();
    void Hit(float DMG, OrbTypes type) override;
    void Interact() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    bool holderShown() const;
    void showHealth();
    void burst();
    void putOutFlames();
    // Grows the box model and hides the box holder when done; a burst then shows the orb.
    void breakOpen(float seconds, bool releaseOrb);

    engine::Ref<engine::MeshRenderer> BoxRenderer;
    engine::Ref<engine::Label> BoxHealthText;
    float BoxHealth = 1;
    float BoxMaxHealth = 1;
    engine::Ref<OrbBehaviour> Orb;
    OrbTypes OrbType = OrbTypes::Bullet;
    int OrbValue = 1;
    engine::Color boxColor{1.0f};
};

}  // namespace game
