#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"

namespace engine {

class AssetCache;
class SceneLoader;

// Builds the objects of one file, then, once they all exist, points the file's handles at them.
// Handle paths start at the file's roots: the objects at its top level and its inline objects.
class ObjectBuilder {
public:
    ObjectBuilder(SceneLoader& loader, AssetCache& assets, World& world, std::string filePath);

    // A top-level object of the file: a scene object, or (as an asset) a template's root.
    GameObject* buildRoot(const nlohmann::json& node, bool asset, std::string_view defaultName);
    // The fields of a data asset.
    void readRecord(const nlohmann::json& fields, JsonFieldReader::Reflect reflect);
    // An object written in place of a handle: built as an asset once per world, then reused.
    GameObject* buildInline(const nlohmann::json& node);
    // Resolves every handle read so far; call once the whole file is built.
    void resolveHandles();

    // "A/B/C" from the file's roots, or "@Template/B/C" inside a template asset.
    GameObject* findObject(std::string_view path) const;
    // The first component on that object that `accepts` takes.
    Component* findComponent(std::string_view path, FieldVisitor::ComponentFilter accepts) const;

private:
    // Fields read in the value pass and read again for their handles.
    struct PendingFields {
        JsonFieldReader::Reflect reflect;
        const nlohmann::json* fields;
        std::string where;
        std::string recordName;
    };

    // Objects nested deeper than this in one file (children, inline objects) are refused: each
    // level of nesting takes stack, and no authored scene comes near it.
    static constexpr int kDeepestNesting = 100;

    GameObject* build(const nlohmann::json& node, Transform* parent, bool asset,
                      std::string_view defaultName, const std::string& parentPath);
    GameObject* buildObject(const nlohmann::json& node, Transform* parent, bool asset,
                            std::string_view defaultName, const std::string& parentPath);
    // "name", else the template's name, else the default.
    static std::string authoredName(const nlohmann::json& node, std::string_view defaultName);
    GameObject* instantiateTemplate(const nlohmann::json& templateName, Transform* parent,
                                    bool asset, const std::string& where);
    void applyPlacement(GameObject& object, const nlohmann::json& node, const std::string& where);
    void addComponents(GameObject& object, const nlohmann::json& node, bool patch,
                       const std::string& where);
    void addComponent(GameObject& object, const nlohmann::json& entry, bool patch,
                      const std::string& where);
    void addChildren(GameObject& object, const nlohmann::json& node, const std::string& path);
    void readFields(const nlohmann::json& fields, JsonFieldReader::Reflect reflect,
                    std::string where, std::string recordName, std::string_view consumedKey);
    void reportUnknownKeys(const nlohmann::json& node, const std::string& where) const;
    std::string whereIs(const std::string& objectPath) const;

    SceneLoader& loader_;
    AssetCache& assets_;
    World& world_;
    std::string filePath_;
    std::vector<GameObject*> roots_;
    std::vector<PendingFields> pending_;
    std::size_t inlineCount_ = 0;
    int depth_ = 0;
};

}  // namespace engine
