#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/services/Log.h"
#include "game/core/TypeName.h"

namespace game {

// Gives manager class T one shared instance per engine: the manager placed in the loaded scene,
// or, when the scene has none, an empty one made on first use that then survives scene loads.
// Once the application has begun to quit, Instance() logs a warning and yields null: callers
// test the result before use.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        engine::Engine& engine = engine::Engine::current();
        engine::SharedInstance<T>& shared = engine.sharedInstances().of<T>();
        if (shared.quitting) {
            engine::Log::warning("[Singleton] Instance '" + typeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        if (T* existing = shared.instance.get()) return existing;
        engine::World& world = engine.world();
        T* found = world.findObjectOfType<T>();
        if (!found) {
            engine::GameObject& holder = world.createObject(typeName<T>() + " (Singleton)");
            found = &holder.addComponent<T>();
            world.dontDestroyOnLoad(holder);
        }
        shared.instance = found;
        return found;
    }

    void OnApplicationQuit() override {
        engine::Engine::current().sharedInstances().of<T>().quitting = true;
    }
};

}  // namespace game
