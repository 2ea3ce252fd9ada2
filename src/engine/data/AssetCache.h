#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class World;

// Assets built from files, by key. An asset that was destroyed, or that belongs to another world,
// reads as absent, so the caller builds it again.
class AssetCache {
public:
    GameObject* find(const World& world, const std::string& key) const;
    void remember(const std::string& key, GameObject& asset);

private:
    std::unordered_map<std::string, Ref<GameObject>> assets_;
};

}  // namespace engine
