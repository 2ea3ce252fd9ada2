#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Gives the main camera this sky and fog when its object starts, so that a level brought into a
// shared scene brings its own daylight or night with it.
class SceneSky : public Behaviour {
public:
    Color horizon{0.8f, 0.9f, 0.98f, 1.0f};
    Color top{0.22f, 0.5f, 0.92f, 1.0f};
    float fogStart = 70.0f;
    float fogEnd = 240.0f;

    void Start() override;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
