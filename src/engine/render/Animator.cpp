/*
 * Keeps one boolean per authored parameter name. SetBool and GetBool both find the name through
 * indexOf, and its position in boolParameters is also its position in values_.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/services/Log.h"

namespace engine {

int Animator::indexOf(std::string_view name) const {
    const auto found = std::find(boolParameters.begin(), boolParameters.end(), name);
    return found == boolParameters.end() ? -1 : static_cast<int>(found - boolParameters.begin());
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = indexOf(name);
    if (index < 0) {
        if (!warnedUnknown_) {
            // One flag covers the whole component, so a second unknown name is not reported
            // either.
            warnedUnknown_ = true;
            Log::warning("Animator on '" + (attached() ? gameObject().name() : std::string()) +
                         "' has no parameter '" + std::string(name) + "'");
        }
        return;
    }
    // Sized only here, as names may be added after construction; new entries start false.
    values_.resize(boolParameters.size());
    values_[static_cast<std::size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = indexOf(name);
    // Before the first SetBool values_ is empty, so a known parameter reads false.
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() &&
           values_[static_cast<std::size_t>(index)];
}

void Animator::reflect(FieldVisitor& v) {
    v.field("boolParameters", boolParameters);
}

}  // namespace engine
