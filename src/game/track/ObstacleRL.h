#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// An obstacle that slides from one side of the road to the other and back for ever, shown as a
// wall, a spike or a saw.
class ObstacleRL : public engine::Behaviour {
public:
    static constexpr float kSideX = 3.0f;
    static constexpr float kCrossingSeconds = 4.0f;
    static constexpr float kMinStartDelay = 0.2f;
    static constexpr float kMaxStartDelay = 1.0f;

    bool Wall = false;
    bool Spike = false;
    bool Saw = false;
    engine::Ref<engine::GameObject> WallObs;
    engine::Ref<engine::GameObject> SpikeObs;
    engine::Ref<engine::GameObject> SawObs;

    void Start() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    void showVariants();
    void startSliding(engine::GameObject& moving);

    engine::Ref<engine::GameObject> SelectedObstacle;
};

}  // namespace game
