/*
 * Loads scenes, templates and data assets by name: it reads the JSON, lets an ObjectBuilder
 * construct what it describes, and has the builder resolve the handles last. Templates are also
 * requested from inside a running build, so loadTemplate() can re-enter itself; the cache answers
 * for finished ones and building_ holds the names still under construction. Files that could not
 * be read are collected in unusableFiles_.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/services/Log.h"

namespace engine {

using nlohmann::json;

bool SceneLoader::loadScene(World& world, const std::string& sceneName) {
    const std::string resourcePath = "Scenes/" + sceneName;
    // Held until the return, because the builder keeps pointers into this document for
    // resolveHandles().
    const std::shared_ptr<const json> scene = resources_.readJson(resourcePath);
    if (!scene) {
        noteUnusable(resourcePath);
        return false;
    }
    const std::string filePath = resources_.pathOf(resourcePath);
    // A document that is not an object gets end() as well, so one test covers a wrong root and a
    // missing key.
    const auto objects = scene->is_object() ? scene->find("objects") : scene->end();
    if (objects == scene->end() || !objects->is_array()) {
        Log::error(filePath + ": a scene must be {\"objects\": [ ... ]}");
        noteUnusable(resourcePath);
        return false;
    }
    World::BuildScope scope(world);
    ObjectBuilder builder(*this, assets_, world, filePath);
    for (const json& object : *objects) builder.buildRoot(object, false, "GameObject");
    builder.resolveHandles();
    return true;
}

Ref<GameObject> SceneLoader::loadTemplate(World& world, const std::string& name) {
    const std::string resourcePath = "Templates/" + name;
    if (GameObject* cached = assets_.find(world, resourcePath)) return Ref(cached);
    // A template enters the cache only after it is built, so if A contains B and B contains A, the
    // second request for A misses the cache and is stopped here instead of recursing.
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
        Log::error(resources_.pathOf(resourcePath) + ": template '" + name + "' contains itself");
        return {};
    }
    if (building_.size() == kLongestTemplateChain) {
        Log::error(resources_.pathOf(resourcePath) + ": templates nested more than " +
                   std::to_string(kLongestTemplateChain) + " deep; '" + name + "' is left out");
        return {};
    }
    const std::shared_ptr<const json> root = resources_.readJson(resourcePath);
    if (!root) {
        noteUnusable(resourcePath);
        return {};
    }
    ObjectBuilder builder(*this, assets_, world, resources_.pathOf(resourcePath));
    building_.push_back(name);
    GameObject* asset = builder.buildRoot(*root, true, name);
    building_.pop_back();
    if (!asset) return {};
    // Cached before its handles are resolved, so that it may refer to itself.
    assets_.remember(resourcePath, *asset);
    builder.resolveHandles();
    return Ref(asset);
}

// Needs the engine's world because a record may hold inline objects or refer to templates. Fields
// that do not fit are only logged, so true means the file was usable, not that every field was
// taken.
bool SceneLoader::loadRecord(const std::string& resourcePath, JsonFieldReader::Reflect reflect) {
    if (!context::exists()) {
        Log::error("Cannot load '" + resourcePath + "' without an engine");
        return false;
    }
    const std::shared_ptr<const json> fields = resources_.readJson(resourcePath);
    if (!fields) {
        noteUnusable(resourcePath);
        return false;
    }
    const std::string filePath = resources_.pathOf(resourcePath);
    if (!fields->is_object()) {
        Log::error(filePath + ": a data asset must be a JSON object");
        noteUnusable(resourcePath);
        return false;
    }
    World& world = context::world();
    World::BuildScope scope(world);
    ObjectBuilder builder(*this, assets_, world, filePath);
    builder.readRecord(*fields, std::move(reflect));
    builder.resolveHandles();
    return true;
}

void SceneLoader::noteUnusable(const std::string& resourcePath) {
    const std::string path = resources_.pathOf(resourcePath);
    if (std::find(unusableFiles_.begin(), unusableFiles_.end(), path) == unusableFiles_.end())
        unusableFiles_.push_back(path);
}

// The returned function refers to the loader, which must outlive it. It drops loadScene()'s
// result, so a failure shows only in the log and in unusableFiles_.
SceneBuilder makeSceneBuilder(SceneLoader& loader) {
    return [&loader](World& world, const std::string& sceneName) {
        loader.loadScene(world, sceneName);
    };
}

}  // namespace engine
