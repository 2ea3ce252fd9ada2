#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// Bobs the waiting kart's body up by `height` and back, every `period` seconds each way, until the
// run starts; then the body settles where it was authored and the bob stops for good.
class IdleBob : public engine::Behaviour {
public:
    float height = 0.12f;
    float period = 0.55f;

    void Start() override;
    void Update() override;
    void reflect(engine::FieldVisitor& v) override;

private:
    void settle();

    engine::Vec3 restPosition_{0.0f};
};

}  // namespace game
