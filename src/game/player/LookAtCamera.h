#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

// Keeps labels and bars readable: late in every frame the object's forward axis turns to the
// main camera.
class LookAtCamera : public engine::Behaviour {
public:
    void LateUpdate() override;

private:
    // Finding the main camera walks the whole scene, too dear for every frame of every sign.
    engine::Camera* mainCamera();

    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
