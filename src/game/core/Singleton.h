#pragma once

#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/services/Log.h"
#include "game/core/TypeName.h"

namespace game {

// Gives manager class T one shared instance: the manager placed in the loaded scene, or, when the
// scene has none, an empty one made on first use that then survives scene loads.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::Log::warning("[Singleton] Instance '" + typeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        if (!m_Instance) {
            engine::World& world = engine::Engine::current().world();
            m_Instance = world.findObjectOfType<T>();
            if (!m_Instance) {
                engine::GameObject& holder = world.createObject(typeName<T>() + " (Singleton)");
                m_Instance = &holder.addComponent<T>();
                world.dontDestroyOnLoad(holder);
            }
        }
        return m_Instance.get();
    }

    void OnApplicationQuit() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

}  // namespace game
