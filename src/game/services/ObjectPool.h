#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// Hands out reusable copies of templates (bullets, effects) instead of making and destroying them.
class ObjectPool : public Singleton<ObjectPool> {
public:
    struct PooledObject {
        engine::Ref<engine::GameObject> prefab;
        int poolSize = 10;
        void reflect(engine::FieldVisitor& v);
    };

    std::vector<PooledObject> objectsToPool;

    // Prewarm: runs in the creation step at scene load.
    void Awake() override;

    engine::GameObject* GetObject(engine::GameObject& prefab);
    engine::GameObject* GetPooledObject(engine::GameObject& prefab, engine::Transform& parent);
    engine::GameObject* GetPooledObject(engine::GameObject& prefab, const engine::Vec3& position,
                                        const engine::Quat& rotation, engine::Transform* parent);
    void ReturnToPool(engine::GameObject& copy, float delay);
    void ReturnPooledObject(engine::GameObject& copy);
    engine::GameObject* FindPrefabFromObject(const engine::GameObject& copy) const;

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
