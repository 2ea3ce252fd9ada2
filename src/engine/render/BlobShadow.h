#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A soft dark spot on the ground under its object, so that a moving or jumping object reads as
// standing on (or flying over) the road. The spot lies flat at world height `groundHeight`, with a
// `radius` at the object's world scale. Standing, the object's origin is `restHeight` above the
// ground; as it rises above that the spot fades and shrinks, and `fadeHeight` higher it is gone.
class BlobShadow : public Component {
public:
    float radius = 1.0f;
    float groundHeight = 0.0f;
    float restHeight = 0.0f;
    float fadeHeight = 6.0f;
    float darkness = 0.45f;  // the spot's opacity at its centre while the object is grounded
    bool enabled = true;

    // On, and on a live object of the scene that is active in the hierarchy.
    bool drawn() const;
    // How far the object has risen above its standing height, never below 0.
    float rise() const;
    // The spot's opacity at its centre: `darkness` standing, 0 from `fadeHeight` up.
    float opacity() const;
    // The spot's diameter in world units.
    float diameter() const;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace engine
