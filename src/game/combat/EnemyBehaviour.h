#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/combat/BurnEffect.h"
#include "game/combat/FreezeEffect.h"
#include "game/core/IDamageable.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
}

namespace game {

class EX_GameManager;
class FillBar;

// An enemy kart built some tiers above or below the player's kart: it waits until the kart comes
// near, then drives ahead at half the kart's base speed. Its health is experience: every hit sends
// stars to the kart's bar; shot down or rammed, it explodes.
class EnemyBehaviour : public engine::Behaviour, public IInteractable, public IDamageable {
public:
    // One tier's model.
    struct Karts {
        engine::Ref<engine::GameObject> KartParent;
        engine::Ref<engine::GameObject> Body;
        std::vector<engine::Ref<engine::GameObject>> Wheels;
        engine::Ref<engine::GameObject> Chibi;
        std::vector<engine::Ref<engine::GameObject>> ChibiHairList;
        void reflect(engine::FieldVisitor& v);
    };

    static constexpr float kSetUpDelay = 0.05f;
    static constexpr float kMaxHitXP = 1000.0f;
    static constexpr float kFrozenSpeedFactor = 0.75f;
    static constexpr float kLeftBehindDistance = 10.0f;
    static constexpr float kEffectSeconds = 2.0f;

    std::vector<Karts> KartList;
    std::vector<engine::Color> HairColors;
    int KartLevel = 0;
    float KartXP = 0;
    engine::Ref<FillBar> HealthSlider;
    engine::Ref<engine::Label> XPText;
    engine::Ref<engine::GameObject> StartPos;
    bool canMove = false;
    BurnEffect burn;
    FreezeEffect freeze;

    int CurrentKartLevel() const;
    // The current tier's model, or none when KartList is empty.
    Karts* CurrentKart();
    float Speed() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // (Re)builds the enemy for the current tier: model, hair and full experience.
    void SetKart();
    float FindKartXP() const;
    void Move();
    void Hit(float DMG, OrbTypes bulletType) override;
    // The kart has rammed the enemy.
    void Interact() override;
    void ExplodeKart(bool stunPlayer);

    void reflect(engine::FieldVisitor& v) override;

private:
    float speedFactor() const { return freeze.hasIceEffect ? kFrozenSpeedFactor : 1.0f; }
    void pickHair(const Karts& kart);
    void showXP();
    void turnWheels(float degrees);
    bool leftBehind() const;

    float maxXP = 0;
    engine::Color kartColor{1.0f};
    engine::Color wheelColor{1.0f};
    // The body and the first two wheels of the model set up last: the parts the freeze tints.
    engine::Ref<engine::MeshRenderer> bodyRenderer_;
    // The tier shown since the last set-up; the kart may evolve past it during the run.
    std::size_t shownTier_ = 0;
    engine::Ref<engine::MeshRenderer> wheelRenderers_[2];
    // Where the rebuild listener was added, so that a destroyed enemy can take it away again.
    engine::Ref<EX_GameManager> evolveSource_;
    engine::Signal::ListenerId evolveListener_ = 0;
    bool exploded_ = false;
};

}  // namespace game
