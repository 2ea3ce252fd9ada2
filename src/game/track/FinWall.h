#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageable.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
}

namespace game {

// One numbered wall on the finish road: bullets wear its health down until it breaks and drops
// its money; the kart driving into it while it stands ends the run.
class FinWall : public engine::Behaviour, public IDamageable, public IInteractable {
public:
    engine::Ref<engine::Label> WallHealthText;
    engine::Ref<engine::GameObject> WallMoney;
    engine::Ref<engine::GameObject> Wall;
    engine::Ref<engine::GameObject> Armor;
    // The row of the finish road this wall stands in (0 is the first), set when the road is laid.
    int row = -1;

    float WallHealth() const { return _wallHealth; }
    // Stores the health and shows it on the wall.
    void SetWallHealth(float value);

    void Start() override;
    void Hit(float DMG, OrbTypes orbType) override;
    void Interact() override;
    void DropMoney();

    void reflect(engine::FieldVisitor& v) override;

private:
    void shakeWall(float duration);
    void breakWall();

    float _wallHealth = 0;
    // The health the wall stood with when the run began, for the trace.
    float startHealth_ = 0;
    // A wall breaks once, even when two bullets reach it in the same physics step.
    bool broken_ = false;
};

}  // namespace game
