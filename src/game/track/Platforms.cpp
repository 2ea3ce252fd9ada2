/*
 * Makes a surface look like a running belt by shifting its texture offset each frame.
 * SetPlatformMaterial has to run first, since it finds the renderer that Update scrolls; Start
 * sees to that. After a change of PlatformType it must be called again, or the old tiling and
 * material stay.
 */
#include "game/track/Platforms.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"

namespace game {

bool Platforms::runsAlongRoad() const {
    return PlatformType == PlatformTypes::backward || PlatformType == PlatformTypes::forward;
}

bool Platforms::runsAcrossRoad() const {
    return PlatformType == PlatformTypes::left || PlatformType == PlatformTypes::right;
}

void Platforms::Start() {
    SetPlatformMaterial();
}

void Platforms::SetPlatformMaterial() {
    surface_ = engine::Ref(gameObject().getComponentInChildren<engine::MeshRenderer>());
    engine::MeshRenderer* renderer = surface_.get();
    if (!renderer) {
        engine::Log::warning("Platforms '" + gameObject().name() + "' has no surface to scroll");
        return;
    }
    // A value outside the four types leaves the surface as it is, and Update then scrolls neither
    // axis.
    if (!runsAlongRoad() && !runsAcrossRoad()) return;
    const engine::Vec3 size = transform().lossyScale();
    // The sign of the tiling turns the pattern, so one scroll direction serves both ways.
    switch (PlatformType) {
        // A backward platform scaled to 6 along z gets 6 repeats and a forward one -6; left and
        // right do the same with x.
        case PlatformTypes::backward:
            renderer->textureTiling = {1.0f, size.z};
            break;
        case PlatformTypes::forward:
            renderer->textureTiling = {1.0f, -size.z};
            break;
        case PlatformTypes::left:
            renderer->textureTiling = {size.x, 1.0f};
            break;
        case PlatformTypes::right:
            renderer->textureTiling = {-size.x, 1.0f};
            break;
    }
    renderer->setMaterial(runsAlongRoad() ? BfMaterial : LRMaterial);
    renderer->textureOffset = {0.0f, 0.0f};
}

void Platforms::Update() {
    engine::MeshRenderer* renderer = surface_.get();
    if (!renderer) return;
    const float frameTime = engine::context::time().deltaTime();
    // With a speedFactor of 2, a frame of 0.5 seconds scrolls by 1, while one of 3 seconds is cut
    // to 1 and scrolls by 2.
    const float scroll = speedFactor * std::clamp(frameTime, 0.0f, kMaxScrollSeconds);
    engine::Vec2& offset = renderer->textureOffset;
    if (runsAlongRoad()) offset = {0.0f, offset.y - scroll};
    if (runsAcrossRoad()) offset = {offset.x - scroll, 0.0f};
}

void Platforms::reflect(engine::FieldVisitor& v) {
    v.enumField("PlatformType", PlatformType, kPlatformTypeNames);
    v.field("speedFactor", speedFactor);
    v.field("BfMaterial", BfMaterial);
    v.field("LRMaterial", LRMaterial);
}

}  // namespace game
