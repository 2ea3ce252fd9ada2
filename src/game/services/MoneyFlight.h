#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// Flies a coin of the interface from a money pickup's place on screen to the money counter,
// which pops as it lands. Sits directly under the canvas, spanning it; its coins are a fixed set
// of its own widgets (anchored bottom-left), reused oldest first when all are in the air.
class MoneyFlight : public Singleton<MoneyFlight> {
public:
    std::vector<engine::Ref<engine::GameObject>> Coins;
    engine::Ref<engine::GameObject> Target;
    float FlightTime = 0.45f;

    // `world` is where the money was taken; nothing flies from behind the camera.
    void Launch(const engine::Vec3& world);

    void reflect(engine::FieldVisitor& v) override;

private:
    engine::GameObject* nextCoin();
    void land(engine::GameObject& coin);

    std::size_t next_ = 0;
};

}  // namespace game
