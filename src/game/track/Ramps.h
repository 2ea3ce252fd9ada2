#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Tells the kart which jump a ramp gives: "Left" and "Right" roll the kart a full turn that way
// in the air; any other text is a plain jump.
class Ramps : public engine::Component {
public:
    std::string RampType;

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
