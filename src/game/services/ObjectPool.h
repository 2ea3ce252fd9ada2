#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/services/IdleList.h"

namespace game {

// Hands out reusable copies of templates (bullets, effects) instead of making and destroying them.
class ObjectPool : public Singleton<ObjectPool> {
public:
    struct PooledObject {
        engine::Ref<engine::GameObject> prefab;
        int poolSize = 10;
        // Authored sizes above this are refused: a level needs tens of copies, not millions.
        static constexpr int kLargestPool = 1000;
        void reflect(engine::FieldVisitor& v);
    };

    std::vector<PooledObject> objectsToPool;
    // Parked copies per template (keyed by the template's identity), front first.
    std::map<std::pair<std::uint32_t, std::uint32_t>, IdleList> pooledObjects;
    // The "Object Pool" object under which idle copies are parked.
    engine::Ref<engine::GameObject> poolParent;

    // Prewarm: runs in the creation step at scene load.
    void Awake() override;

    engine::GameObject* GetObject(engine::GameObject& prefab);
    engine::GameObject* GetPooledObject(engine::GameObject& prefab, engine::Transform& parent);
    engine::GameObject* GetPooledObject(engine::GameObject& prefab, const engine::Vec3& position,
                                        const engine::Quat& rotation, engine::Transform* parent);
    IdleList* GetObjectPool(const engine::GameObject& prefab);
    void ReturnToPool(engine::GameObject& copy, float delay);
    void ReturnPooledObject(engine::GameObject& copy);
    engine::Tween ReturnToPoolAfterDelay(engine::GameObject& copy, float delay);
    engine::GameObject* FindPrefabFromObject(const engine::GameObject& copy) const;
    void ResetTransform(engine::GameObject& copy);

    void reflect(engine::FieldVisitor& v) override;

private:
    static std::pair<std::uint32_t, std::uint32_t> keyOf(const engine::GameObject& prefab);
    void prewarm(const PooledObject& entry);
    engine::GameObject* takeIdle(IdleList& idle);
    engine::GameObject& makeCopy(engine::GameObject& prefab);
    bool isListed(const engine::GameObject& prefab) const;
    engine::Transform* poolRoot() const;
};

}  // namespace game
