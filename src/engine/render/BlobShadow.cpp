/*
 * Works out how a ground spot looks from its object's height and scale, and keeps the component in
 * a roster while attached. opacity and diameter both turn rise into a fraction of fadeHeight.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/ComponentRoster.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A spot at the fade height is this much of its grounded size: the object looks higher.
constexpr float kHighestSpotScale = 0.5f;

float riseFraction(float height, float fadeHeight) {
    // A fade height of 0 or less counts as fully risen, which avoids the division and makes the
    // opacity 0 even on the ground.
    return fadeHeight > 0.0f ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

bool BlobShadow::drawn() const {
    const GameObject& object = gameObject();
    return enabled && !object.isDestroyed() && !object.isAsset() && object.activeInHierarchy();
}

float BlobShadow::rise() const {
    return std::max(transform().position().y - groundHeight - restHeight, 0.0f);
}

float BlobShadow::opacity() const {
    return darkness * (1.0f - riseFraction(rise(), fadeHeight));
}

float BlobShadow::diameter() const {
    // The wider horizontal axis decides, and a mirrored (negative) scale counts by its size.
    const Vec3 scale = transform().lossyScale();
    const float across = std::max(std::abs(scale.x), std::abs(scale.z));
    const float risen = riseFraction(rise(), fadeHeight);
    // With radius 1, scale 1 and fadeHeight 6, a rise of 3 gives 2 * (1 - 0.5 * 0.5) = 1.5.
    return 2.0f * radius * across * (1.0f - (1.0f - kHighestSpotScale) * risen);
}

void BlobShadow::onAttach() {
    ComponentRoster<BlobShadow>::add(*this);
}

void BlobShadow::onDetach() {
    ComponentRoster<BlobShadow>::remove(*this);
}

void BlobShadow::reflect(FieldVisitor& v) {
    v.field("radius", radius);
    v.field("groundHeight", groundHeight);
    v.field("restHeight", restHeight);
    v.field("fadeHeight", fadeHeight);
    v.field("darkness", darkness);
    v.field("enabled", enabled);
}

}  // namespace engine
