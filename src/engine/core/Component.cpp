/*
 * Reaches the transform through the owning object, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

}  // namespace engine
