/*
 * Holds assets through handles, so an entry can outlive its object; find() checks the handle and
 * the world, and remember() overwrites old entries.
 */
#include "engine/data/AssetCache.h"

namespace engine {

GameObject* AssetCache::find(const World& world, const std::string& key) const {
    const auto it = assets_.find(key);
    if (it == assets_.end()) return nullptr;
    GameObject* asset = it->second.get();
    return asset && &asset->world() == &world ? asset : nullptr;
}

void AssetCache::remember(const std::string& key, GameObject& asset) {
    assets_.insert_or_assign(key, Ref<GameObject>(&asset));
}

}  // namespace engine
