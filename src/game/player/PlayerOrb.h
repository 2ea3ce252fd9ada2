#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/OrbTypes.h"

namespace engine {
class Label;
}

namespace game {

// One orb carried behind the kart: its element picks the look, its value is shown above it.
class PlayerOrb : public engine::Behaviour {
public:
    OrbTypes OrbType = OrbTypes::Bullet;
    float OrbValue = 0;

    void Start() override;
    // Shows the look of OrbType and the text of OrbValue.
    void SetOrb();

    void reflect(engine::FieldVisitor& v) override;

private:
    // One look per element, indexed by the OrbTypes value.
    std::vector<engine::Ref<engine::GameObject>> Orbs;
    engine::Ref<engine::Label> OrbValueText;
};

}  // namespace game
