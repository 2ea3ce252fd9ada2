#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Makes its object (and the volumes under it) a body: it moves by its velocity in every physics
// step unless kinematic. There is no gravity and no collision response.
class Rigidbody : public Component {
public:
    Vec3 velocity{0.0f};
    bool isKinematic = false;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
    // Only bodies active in the hierarchy are listed for moving: parked pool copies cost a step
    // nothing.
    void onActiveChanged(bool activeInHierarchy) override;

private:
    // Volumes cache the body they belong to; this one may have become (or stopped being) it.
    static void rebindVolumesBelow(const GameObject& object);
    Rigidbody* nextBodyOnObject() const;
};

}  // namespace engine
