#include "game/player/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "game/core/EX_GameManager.h"

namespace game {

void PlayerController::Update() {
    const EX_GameManager* game = EX_GameManager::Instance();
    if (!game || game->state != EX_GameManager::STATE::Play) return;
    engine::Transform& t = transform();
    t.setPosition(t.position() +
                  engine::Vec3(0, 0, currentSpeed * engine::Engine::current().time().deltaTime()));
}

void PlayerController::reflect(engine::FieldVisitor& v) {
    v.field("CarSpeed", CarSpeed);
    v.field("currentSpeed", currentSpeed);
    v.field("RotateWheels", RotateWheels);
}

}  // namespace game
