#pragma once

#include "engine/core/Ref.h"

namespace engine {

// The one instance of a manager type that the game shares, and whether it has been told the
// application is quitting (after which none is handed out).
template <class T>
struct SharedInstance {
    Ref<T> instance;
    bool quitting = false;
};

}  // namespace engine
