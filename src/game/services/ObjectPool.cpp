/*
 * Hands out copies of listed templates and takes them back, so that play reuses objects. Awake
 * creates the parent for parked copies and fills an idle list per template; GetObject draws from
 * that list and makes a copy only when it has none, and both GetPooledObject forms then place it.
 * The way back goes by name: a returned copy is matched to its template by the name makeCopy gave
 * it, so a copy must not be renamed while it is out.
 */
#include "game/services/ObjectPool.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void ObjectPool::PooledObject::reflect(engine::FieldVisitor& v) {
    v.field("prefab", prefab);
    v.boundedField("poolSize", poolSize, kLargestPool);
}

void ObjectPool::reflect(engine::FieldVisitor& v) {
    v.field("objectsToPool", objectsToPool);
}

void ObjectPool::Awake() {
    pooledObjects.clear();
    // Needed before any prewarm call, which parks its copies under this object.
    poolParent = engine::Ref(&gameObject().world().createObject("Object Pool"));
    for (const PooledObject& entry : objectsToPool) prewarm(entry);
}

void ObjectPool::prewarm(const PooledObject& entry) {
    engine::GameObject* prefab = entry.prefab.get();
    if (!prefab) {
        engine::Log::error("[ObjectPool] An objectsToPool entry has no template; skipping it");
        return;
    }
    if (entry.poolSize < 0) {
        engine::Log::warning("[ObjectPool] poolSize of '" + prefab->name() +
                             "' is negative; no copies are made in advance");
    }
    IdleList idle;
    // Raised to zero before the cast, since a negative size would turn into a huge unsigned one.
    // The loop below simply makes no copies for it.
    idle.reserve(static_cast<std::size_t>(std::max(entry.poolSize, 0)));
    for (int i = 0; i < entry.poolSize; ++i) {
        engine::GameObject& copy = makeCopy(*prefab);
        copy.transform().setParent(poolRoot(), true);
        idle.push(engine::Ref(&copy));
    }
    pooledObjects.insert_or_assign(keyOf(*prefab), std::move(idle));
}

// poolSize is a starting stock, not a limit: with 3 parked copies and 5 requests in a row, the
// last two are made on the spot. Null means that the template is not listed and no parked copy was
// found.
engine::GameObject* ObjectPool::GetObject(engine::GameObject& prefab) {
    if (IdleList* idle = GetObjectPool(prefab)) {
        if (engine::GameObject* copy = takeIdle(*idle)) return copy;
    }
    if (!isListed(prefab)) return nullptr;
    engine::GameObject& copy = makeCopy(prefab);
    // Leaves an existing list as it is, and gives a template that has none an empty one.
    pooledObjects.try_emplace(keyOf(prefab));
    // Not put on the idle list: it joins the list when it is returned.
    copy.setActive(true);
    return &copy;
}

engine::GameObject* ObjectPool::GetPooledObject(engine::GameObject& prefab,
                                                engine::Transform& parent) {
    engine::GameObject* copy = GetObject(prefab);
    if (!copy) {
        engine::Log::error("[ObjectPool] No copy of '" + prefab.name() +
                           "' to hand out: it is not listed in objectsToPool");
        return nullptr;
    }
    copy->transform().setParent(&parent, true);
    copy->transform().setLocalPosition(engine::Vec3(0.0f));
    return copy;
}

engine::GameObject* ObjectPool::GetPooledObject(engine::GameObject& prefab,
                                                const engine::Vec3& position,
                                                const engine::Quat& rotation,
                                                engine::Transform* parent) {
    engine::GameObject* copy = GetObject(prefab);
    if (!copy) {
        engine::Log::error("[ObjectPool] No copy of '" + prefab.name() +
                           "' to hand out: it is not listed in objectsToPool");
        return nullptr;
    }
    // The parent is set first, so the position and rotation written after it are the ones the copy
    // ends up with.
    copy->transform().setParent(parent, true);
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    return copy;
}

IdleList* ObjectPool::GetObjectPool(const engine::GameObject& prefab) {
    auto found = pooledObjects.find(keyOf(prefab));
    return found == pooledObjects.end() ? nullptr : &found->second;
}

void ObjectPool::ReturnToPool(engine::GameObject& copy, float delay) {
    if (delay > 0.0f) {
        ReturnToPoolAfterDelay(copy, delay);
    } else {
        ReturnPooledObject(copy);
    }
}

// Parks the copy under the pool's root and switches it off. A copy whose name matches no template
// is left as it is, still active where it stands.
void ObjectPool::ReturnPooledObject(engine::GameObject& copy) {
    engine::GameObject* prefab = FindPrefabFromObject(copy);
    if (!prefab) {
        engine::Log::error("[ObjectPool] Cannot return '" + copy.name() +
                           "': no pooled template has that name");
        return;
    }
    pooledObjects[keyOf(*prefab)].push(engine::Ref(&copy));
    copy.transform().setParent(poolRoot(), true);
    ResetTransform(copy);
    copy.setActive(false);
}

// The copy stays in use until the delay is over. It or the pool may be destroyed in the meantime,
// and then nothing is returned.
engine::Tween ObjectPool::ReturnToPoolAfterDelay(engine::GameObject& copy, float delay) {
    const engine::Ref<ObjectPool> pool(this);
    const engine::Ref<engine::GameObject> returning(&copy);
    // Owned by the pool object: it runs on game time and ends with the pool.
    return engine::context::tweens().delay(gameObject(), delay, [pool, returning] {
        if (pool && returning) pool->ReturnPooledObject(*returning);
    });
}

// The first listed template with the name wins, so pooled templates need names of their own for
// copies to get back to the right list.
engine::GameObject* ObjectPool::FindPrefabFromObject(const engine::GameObject& copy) const {
    for (const PooledObject& entry : objectsToPool) {
        engine::GameObject* prefab = entry.prefab.get();
        if (prefab && prefab->name() == copy.name()) return prefab;
    }
    return nullptr;
}

void ObjectPool::ResetTransform(engine::GameObject& copy) {
    copy.transform().setParent(poolRoot(), true);
    copy.transform().setPosition(engine::Vec3(0.0f));
    copy.transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The generation is part of the key so that a later object in the same slot is not taken for the
// old template.
std::pair<std::uint32_t, std::uint32_t> ObjectPool::keyOf(const engine::GameObject& prefab) {
    return {prefab.slot(), prefab.generation()};
}

// Skips parked copies that were destroyed elsewhere until a live one turns up. Null means the list
// has run out, and GetObject goes on to make a copy.
engine::GameObject* ObjectPool::takeIdle(IdleList& idle) {
    while (!idle.empty()) {
        engine::GameObject* copy = idle.takeFront().get();
        if (copy) {
            copy->setActive(true);
            return copy;
        }
        engine::Log::warning("[ObjectPool] A parked copy was destroyed; skipping it");
    }
    return nullptr;
}

// The template's exact name is what FindPrefabFromObject compares later. The copy starts switched
// off, so a prewarmed one stays hidden until takeIdle or GetObject switches it on.
engine::GameObject& ObjectPool::makeCopy(engine::GameObject& prefab) {
    engine::GameObject& copy = gameObject().world().instantiate(prefab);
    copy.setName(prefab.name());
    copy.setActive(false);
    return copy;
}

// Compares the object itself, not its name: another object that merely shares a listed template's
// name does not count.
bool ObjectPool::isListed(const engine::GameObject& prefab) const {
    return std::any_of(
        objectsToPool.begin(), objectsToPool.end(),
        [&prefab](const PooledObject& entry) { return entry.prefab.get() == &prefab; });
}

engine::Transform* ObjectPool::poolRoot() const {
    engine::GameObject* root = poolParent.get();
    return root ? &root->transform() : nullptr;
}

}  // namespace game
