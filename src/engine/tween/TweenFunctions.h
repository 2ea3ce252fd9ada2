#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"

namespace engine {

// Setters and getters of the values tweens animate; stored in place, so keeping one never
// allocates.
using FloatSetter = InplaceFunction<void(float), 48>;
using IntSetter = InplaceFunction<void(int), 48>;
using FloatGetter = InplaceFunction<float(), 48>;
using ColorSetter = InplaceFunction<void(const Color&), 48>;
using ColorGetter = InplaceFunction<Color(), 48>;

}  // namespace engine
