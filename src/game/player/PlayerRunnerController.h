#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

// A character that runs forward and turns while the pointer is dragged sideways, in the Play state
// of the runner scene's game manager; it needs a rigid body and an animator with the switch
// "Running" on its object. The kart does not use it.
class PlayerRunnerController : public engine::Behaviour {
public:
    bool autoCentering = true;
    bool keepWalking = false;
    float sensitivity = 6;
    float speed = 8;
    float rotateClamp = 45;
    float xPosClamp = 4;

    void Start() override;
    void Update() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    void press(engine::Vec2 pointer);
    void turn(engine::Vec2 pointer);
    void coast();
    void release();
    void run();
    void setHeading(float degrees);
    void setRunning(bool running);
    void clampX();

    bool holding = false;
    engine::Vec3 pos1{0.0f};
    engine::Vec3 pos2{0.0f};
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> anim;
    bool initWalk = false;
};

}  // namespace game
