#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedInstance.h"
#include "engine/core/TypeTable.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/core/TypeName.h"

namespace game {

// Gives manager class T one shared instance per engine: the manager placed in the loaded scene,
// or, when the scene has none, an empty one made on first use that then survives scene loads.
// Once the application has begun to quit, a manager that was alive then is gone for good:
// Instance() logs a warning and yields null. So nothing reaches a manager unchecked: callers test
// the result, or go through WithInstance (the action runs only when the manager exists) or
// ValueOr (a stand-in value when it does not).
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        engine::SharedInstance<T>& shared = engine::context::sharedInstances().of<T>();
        if (shared.quitting) {
            engine::Log::warning("[Singleton] Instance '" + typeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        if (T* existing = shared.instance.get()) return existing;
        engine::World& world = engine::context::world();
        T* found = world.findObjectOfType<T>();
        if (!found) {
            engine::GameObject& holder = world.createObject(typeName<T>() + " (Singleton)");
            found = &holder.addComponent<T>();
            world.dontDestroyOnLoad(holder);
        }
        shared.instance = engine::Ref(found);
        return found;
    }

    // Runs `action` with the manager when there is one; says whether it ran.
    template <class Action>
    static bool WithInstance(Action&& action) {
        T* manager = Instance();
        if (!manager) return false;
        action(*manager);
        return true;
    }

    // What `read` gives from the manager, or `fallback` when there is none.
    template <class Value, class Read>
    static Value ValueOr(Value fallback, Read&& read) {
        const T* manager = Instance();
        return manager ? read(*manager) : fallback;
    }

    void OnApplicationQuit() override {
        engine::context::sharedInstances().of<T>().quitting = true;
    }
};

}  // namespace game
