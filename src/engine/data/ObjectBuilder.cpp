/*
 * Builds a file's JSON nodes into world objects, going from each node through its template,
 * placement, components and children, and recursing for the children. Component and record fields
 * are read for their values straight away and queued in pending_; resolveHandles() reads the queue
 * again once every target exists, searching from the roots gathered in roots_. Templates come from
 * the SceneLoader, which runs a separate builder for each one it has to build. A wrong part is
 * logged with its file and object path and then skipped or replaced by a fallback, so the rest of
 * the file still gets built.
 */
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentTypes.h"
#include "engine/data/AssetCache.h"
#include "engine/data/JsonValues.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"

namespace engine {

using nlohmann::json;

namespace {

// Every key that building an object consults must be listed here, or reportUnknownKeys() logs it
// as an error although it was used.
constexpr std::array<std::string_view, 9> kObjectKeys{
    "name", "tag", "active", "position", "rotation", "scale", "components", "children", "template"};

const json* member(const json& node, const char* key) {
    const auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

std::string childPath(const std::string& parentPath, std::string_view name) {
    return parentPath.empty() ? std::string(name) : parentPath + "/" + std::string(name);
}

// An empty remainder means the starting object itself, and a null start stays null, so callers can
// pass on a failed lookup unchecked.
GameObject* descend(GameObject* from, std::string_view rest) {
    if (!from || rest.empty()) return from;
    Transform* found = from->transform().find(rest);
    return found ? &found->gameObject() : nullptr;
}

// A single number scales all axes alike, so 2 becomes (2, 2, 2); anything else must be an array of
// three numbers.
std::optional<Vec3> toScale(const json& value) {
    if (const std::optional<float> uniform = json_values::toFloat(value)) return Vec3(*uniform);
    return json_values::toVec3(value);
}

}  // namespace

ObjectBuilder::ObjectBuilder(SceneLoader& loader, AssetCache& assets, World& world,
                             std::string filePath)
    : loader_(loader), assets_(assets), world_(world), filePath_(std::move(filePath)) {}

GameObject* ObjectBuilder::buildRoot(const json& node, bool asset, std::string_view defaultName) {
    GameObject* root = build(node, nullptr, asset, defaultName, "");
    // Failed builds stay out of the list because findObject() dereferences every root.
    if (root) roots_.push_back(root);
    return root;
}

void ObjectBuilder::readRecord(const json& fields, JsonFieldReader::Reflect reflect) {
    readFields(fields, std::move(reflect), filePath_, "", {});
}

GameObject* ObjectBuilder::buildInline(const json& node) {
    // Keyed by position in the file, so loading a file again reuses what it built the first time.
    const std::string key = filePath_ + "#" + std::to_string(inlineCount_++);
    GameObject* asset = assets_.find(world_, key);
    if (!asset) {
        asset = build(node, nullptr, true, "GameObject", "");
        if (asset) assets_.remember(key, *asset);
    }
    // A reused asset is listed too, since this builder's paths can only start from its own roots.
    if (asset) roots_.push_back(asset);
    return asset;
}

// Runs the second pass over the queued records. Nothing may be queued on this builder during the
// loop, because growth of pending_ would invalidate the iteration; templates loaded on the way use
// a builder of their own.
void ObjectBuilder::resolveHandles() {
    for (const PendingFields& pending : pending_) {
        JsonFieldReader reader(*this, JsonFieldReader::Pass::Handles, pending.where,
                               pending.recordName);
        reader.read(*pending.fields, pending.reflect);
    }
    pending_.clear();
}

// Splits off the first name and walks the rest from there: "A/B/C" looks for a root "A" and
// descends by "B/C", while "@T/B" loads template "T" if it is not cached yet and descends by "B".
// An empty path, "@" and "/B" all have an empty first name and give null.
GameObject* ObjectBuilder::findObject(std::string_view path) const {
    const bool inTemplate = path.starts_with('@');
    if (inTemplate) path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    if (inTemplate) return descend(loader_.loadTemplate(world_, std::string(first)).get(), rest);
    for (GameObject* root : roots_) {
        if (root->name() != first) continue;
        // Roots may share a name, so a failed descent goes on to the next one; the first root
        // holding the complete path wins.
        if (GameObject* found = descend(root, rest)) return found;
    }
    return nullptr;
}

// The path settles the object before components are looked at, so if that object has no accepted
// component the result is null, even when another object of the same name has one.
Component* ObjectBuilder::findComponent(std::string_view path,
                                        FieldVisitor::ComponentFilter accepts) const {
    GameObject* object = findObject(path);
    if (!object) return nullptr;
    for (const auto& component : object->components()) {
        if (!component->isDestroyed() && accepts(*component)) return component.get();
    }
    return nullptr;
}

GameObject* ObjectBuilder::build(const json& node, Transform* parent, bool asset,
                                 std::string_view defaultName, const std::string& parentPath) {
    // depth_ is a member rather than a parameter so that inline objects, built from within a
    // component's field reading, count towards the same limit. With the limit at 100, the
    // hundredth level is still built and the next one is refused.
    if (depth_ == kDeepestNesting) {
        Log::error(whereIs(parentPath) + ": objects nested more than " +
                   std::to_string(kDeepestNesting) + " deep; the deeper ones are left out");
        return nullptr;
    }
    ++depth_;
    GameObject* object = buildObject(node, parent, asset, defaultName, parentPath);
    --depth_;
    return object;
}

GameObject* ObjectBuilder::buildObject(const json& node, Transform* parent, bool asset,
                                       std::string_view defaultName,
                                       const std::string& parentPath) {
    if (!node.is_object()) {
        Log::error(whereIs(parentPath) + ": expected an object, found " +
                   json_values::kindOf(node));
        return nullptr;
    }
    const json* name = member(node, "name");
    const bool named = name && name->is_string();
    const std::string initialName = authoredName(node, defaultName);
    // A provisional location for messages logged before the object exists; it is worked out again
    // below from the object's real name.
    std::string where = whereIs(childPath(parentPath, initialName));
    if (name && !named) {
        Log::error(where + ": \"name\": expected a string, found " + json_values::kindOf(*name));
    }

    const json* templateName = member(node, "template");
    // A template that cannot be used leaves null here, and the node then becomes a plain object,
    // so its own components and children are not lost.
    GameObject* object =
        templateName ? instantiateTemplate(*templateName, parent, asset, where) : nullptr;
    const bool instance = object != nullptr;
    if (!instance) {
        // Only a parentless root is created as an asset; objects below it are ordinary ones
        // attached to their parent.
        object = asset && !parent ? &world_.createAsset(initialName)
                                  : &world_.createObject(initialName, parent);
    } else if (named) {
        // Only a string "name" in the node overrides; otherwise the instance keeps the name of the
        // template's root.
        object->setName(initialName);
    }
    // An instance may be named differently from its template file: if template "T" has a root
    // called "Lamp", an unnamed instance under "A" is reported as "A/Lamp".
    const std::string path = childPath(parentPath, object->name());
    where = whereIs(path);

    // Placement comes first, so components join an object whose tag, active state and transform
    // are already set.
    applyPlacement(*object, node, where);
    addComponents(*object, node, instance, where);
    addChildren(*object, node, path);
    reportUnknownKeys(node, where);
    return object;
}

std::string ObjectBuilder::authoredName(const json& node, std::string_view defaultName) {
    // A key with a non-string value is passed over, so {"name": 5, "template": "T"} gives "T".
    for (const char* key : {"name", "template"}) {
        const json* value = member(node, key);
        if (value && value->is_string()) return value->get<std::string>();
    }
    return std::string(defaultName);
}

GameObject* ObjectBuilder::instantiateTemplate(const json& templateName, Transform* parent,
                                               bool asset, const std::string& where) {
    if (asset && !parent) {
        Log::error(where + ": the root of an asset cannot be a template instance");
        return nullptr;
    }
    if (!templateName.is_string()) {
        Log::error(where + ": \"template\": expected a string, found " +
                   json_values::kindOf(templateName));
        return nullptr;
    }
    const std::string& name = templateName.get_ref<const std::string&>();
    const Ref<GameObject> original = loader_.loadTemplate(world_, name);
    if (!original) {
        Log::error(where + ": template '" + name + "' could not be loaded");
        return nullptr;
    }
    GameObject& copy = world_.instantiate(*original, parent);
    // Set explicitly so that handle paths and messages can rely on the template root's own name.
    copy.setName(original->name());
    return &copy;
}

// A missing key leaves the object's current value, which on a template instance is the one from
// the template. A value that does not convert is logged and leaves it likewise.
void ObjectBuilder::applyPlacement(GameObject& object, const json& node, const std::string& where) {
    auto apply = [&](const char* key, auto convert, std::string_view expected, auto set) {
        const json* value = member(node, key);
        if (!value) return;
        if (auto converted = convert(*value)) {
            set(*converted);
        } else {
            Log::error(where + ": \"" + key + "\": expected " + std::string(expected) + ", found " +
                       json_values::kindOf(*value));
        }
    };
    Transform& transform = object.transform();
    apply("tag", json_values::toString, "a string",
          [&](const std::string& tag) { object.setTag(tag); });
    apply("active", json_values::toBool, "true or false",
          [&](bool active) { object.setActive(active); });
    apply("position", json_values::toVec3, "3 numbers",
          [&](const Vec3& position) { transform.setLocalPosition(position); });
    apply("rotation", json_values::toVec3, "3 numbers",
          [&](const Vec3& degrees) { transform.setLocalEulerAngles(degrees); });
    apply("scale", toScale, "a number or 3 numbers",
          [&](const Vec3& scale) { transform.setLocalScale(scale); });
}

void ObjectBuilder::addComponents(GameObject& object, const json& node, bool patch,
                                  const std::string& where) {
    const json* components = member(node, "components");
    if (!components) return;
    if (!components->is_array()) {
        Log::error(where + ": \"components\": expected an array, found " +
                   json_values::kindOf(*components));
        return;
    }
    for (const json& entry : *components) addComponent(object, entry, patch, where);
}

void ObjectBuilder::addComponent(GameObject& object, const json& entry, bool patch,
                                 const std::string& where) {
    const json* type = entry.is_object() ? member(entry, "type") : nullptr;
    if (!type || !type->is_string()) {
        Log::error(where + ": a component must be an object with a \"type\" string");
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentTypes::Info* info = ComponentTypes::instance().find(typeName);
    if (!info) {
        Log::error(where + ": unknown component type '" + typeName + "'");
        return;
    }
    Component* target = nullptr;
    // On a template instance an entry edits the first live component of the same registered type,
    // and fields it omits are not reset. Two entries of one type therefore both write to that
    // component; a type the instance lacks is created as on a new object.
    if (patch) {
        const auto& existing = object.components();
        const auto it = std::find_if(existing.begin(), existing.end(), [&](const auto& c) {
            return !c->isDestroyed() && ComponentTypes::instance().find(*c) == info;
        });
        if (it != existing.end()) target = it->get();
    }
    std::unique_ptr<Component> created;
    if (!target) {
        created = info->create();
        target = created.get();
    }
    // A new component gets its values before it joins its object, so it never sees defaults.
    readFields(
        entry, [target](FieldVisitor& v) { target->reflect(v); }, where, typeName, "type");
    // The queued reflect callback holds the raw target pointer, which stays valid because moving
    // the unique_ptr does not move the component.
    if (created) object.attach(std::move(created));
}

void ObjectBuilder::addChildren(GameObject& object, const json& node, const std::string& path) {
    const json* children = member(node, "children");
    if (!children) return;
    if (!children->is_array()) {
        Log::error(whereIs(path) + ": \"children\": expected an array, found " +
                   json_values::kindOf(*children));
        return;
    }
    // Each entry builds a new child, even on a template instance; it is not matched by name with a
    // child already there.
    for (const json& child : *children)
        build(child, &object.transform(), false, "GameObject", path);
}

void ObjectBuilder::readFields(const json& fields, JsonFieldReader::Reflect reflect,
                               std::string where, std::string recordName,
                               std::string_view consumedKey) {
    // The reader gets copies of both strings because the originals are moved into the queue below.
    JsonFieldReader reader(*this, JsonFieldReader::Pass::Values, where, recordName);
    reader.read(fields, reflect, consumedKey);
    // Only the address of the JSON node is kept, so the document must outlive resolveHandles().
    pending_.push_back({std::move(reflect), &fields, std::move(where), std::move(recordName)});
}

void ObjectBuilder::reportUnknownKeys(const json& node, const std::string& where) const {
    for (const auto& [key, value] : node.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            Log::error(where + ": unknown key '" + key + "'");
        }
    }
}

std::string ObjectBuilder::whereIs(const std::string& objectPath) const {
    return objectPath.empty() ? filePath_ : filePath_ + ": object '" + objectPath + "'";
}

}  // namespace engine
