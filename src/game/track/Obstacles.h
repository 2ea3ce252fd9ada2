#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
}

namespace game {

// A block on the road that throws the kart back on contact and, when it counts its hits, sinks
// out of the road on its ObstacleHealth-th one.
class Obstacles : public engine::Behaviour, public IInteractable {
public:
    static constexpr float kKnockBackSpeed = -35.0f;
    static constexpr float kSunkHeight = -5.0f;
    static constexpr float kSinkSeconds = 0.2f;
    static constexpr float kCoolDownSeconds = 0.1f;

    bool DestroyOnHit = true;
    int ObstacleHealth = 3;
    // Optional: shows how many more contacts the obstacle takes before it sinks.
    engine::Ref<engine::Label> HealthText;

    void Start() override;
    void Interact() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    bool canSink() const { return DestroyOnHit && ObstacleHealth > 0; }
    void knockBackKart();
    void countHit();
    void sink();
    void showHealth();

    int hitCounter = 0;
};

}  // namespace game
