#pragma once

#include <string>
#include <vector>

#include "engine/core/AssetLoader.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneBuilder.h"
#include "engine/data/AssetCache.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/Resources.h"

namespace engine {

// Builds objects from the JSON files under the resource root: scenes ("Scenes/<name>"),
// templates ("Templates/<name>", kept as never-active assets) and data assets (any record with
// reflect()). A file that cannot be read or parsed is logged and builds nothing; a bad value is
// logged with its file, object and field, and loading goes on.
class SceneLoader final : public AssetLoader {
public:
    Resources& resources() { return resources_; }

    // Builds every object of the scene; false (and nothing built) when the file is unusable.
    bool loadScene(World& world, const std::string& sceneName);
    // The template asset, built the first time a world asks for it; absent when it cannot be read.
    Ref<GameObject> loadTemplate(World& world, const std::string& name);
    // Fills a record from a JSON object file. Objects written inline in it, and the templates it
    // names, are built in the current engine's world.
    template <Reflectable R>
    bool loadAsset(const std::string& resourcePath, R& record) {
        return loadRecord(resourcePath, [&record](FieldVisitor& v) { record.reflect(v); });
    }
    bool loadAsset(const std::string& resourcePath,
                   const std::function<void(FieldVisitor&)>& reflect) override {
        return loadRecord(resourcePath, [&reflect](FieldVisitor& v) { reflect(v); });
    }

    // Every resource file that was asked for and could not be used (missing, unreadable, not
    // JSON or not of its kind), by its full path, each once.
    const std::vector<std::string>& unusableFiles() const { return unusableFiles_; }

private:
    bool loadRecord(const std::string& resourcePath, JsonFieldReader::Reflect reflect);
    void noteUnusable(const std::string& resourcePath);

    Resources resources_;
    AssetCache assets_;
    // Templates whose objects are being built, to stop a template that contains itself.
    // Each template inside another is built inside its build, on the stack.
    static constexpr std::size_t kLongestTemplateChain = 32;
    std::vector<std::string> building_;
    std::vector<std::string> unusableFiles_;
};

// For Engine::setSceneBuilder: scenes are built from "Scenes/<name>". The loader must outlive the
// engine's use of the builder.
SceneBuilder makeSceneBuilder(SceneLoader& loader);

}  // namespace engine
