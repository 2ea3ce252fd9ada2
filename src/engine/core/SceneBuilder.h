#pragma once

#include <functional>
#include <string>

namespace engine {

class World;

// Builds a scene's objects into the world; the data layer provides the one that reads files.
using SceneBuilder = std::function<void(World& world, const std::string& sceneName)>;

}  // namespace engine
