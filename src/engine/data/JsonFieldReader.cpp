/*
 * Fills reflected fields from a JSON object, with the fields themselves driving the walk by
 * calling the visit methods. The Values pass converts plain values, builds inline objects and
 * reports mistakes; the other pass turns path strings into handles. Both follow the same nesting
 * through levels_, a stack whose top is the JSON node that lookup() reads from. Fields missing
 * from the JSON keep the value they had.
 */
#include "engine/data/JsonFieldReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/JsonValues.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/services/Log.h"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(ObjectBuilder& builder, Pass pass, std::string where,
                                 std::string recordName)
    : builder_(builder),
      pass_(pass),
      where_(std::move(where)),
      recordName_(std::move(recordName)) {}

// consumedKey is a key the caller has already dealt with; it counts as seen so that it is not
// reported as unknown. The levels point into `fields`, so they are dropped before returning.
void JsonFieldReader::read(const json& fields, const Reflect& reflect,
                           std::string_view consumedKey) {
    levels_.clear();
    levels_.push_back({&fields, nullptr, 0, {}});
    if (!consumedKey.empty()) levels_.back().seen.push_back(consumedKey);
    reflect(*this);
    if (pass_ == Pass::Values) reportUnknownKeys(levels_.back());
    levels_.clear();
}

// The conversions are passed as lambdas that call them, never as bare function pointers: taking
// the address of a function whose std::optional return type is not yet instantiated gives the
// WebAssembly linker a mismatched signature, which it replaces with a stub that traps.
template <class T, class Convert>
void JsonFieldReader::readValue(const char* name, T& v, Convert convert,
                                std::string_view expected) {
    if (pass_ != Pass::Values) return;
    const json* value = lookup(name);
    if (!value) return;
    // A failed conversion is logged and leaves v as it was.
    if (std::optional<T> converted = convert(*value)) {
        v = *converted;
    } else {
        wrongType(name, *value, expected);
    }
}

void JsonFieldReader::visitBool(const char* name, bool& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toBool(j); }, "true or false");
}

void JsonFieldReader::visitInt(const char* name, int& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toInt(j); }, "a whole number");
}

// Works on a copy so that a number over the limit never reaches v. With a most of 8, a 12 in the
// file is reported and v keeps its old value. There is no lower limit, so -3 is accepted.
void JsonFieldReader::visitBoundedInt(const char* name, int& v, int most) {
    int read = v;
    visitInt(name, read);
    if (read <= most) {
        v = read;
    } else {
        problem(name,
                std::to_string(read) + " is more than the most allowed, " + std::to_string(most));
    }
}

void JsonFieldReader::visitFloat(const char* name, float& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toFloat(j); }, "a number");
}

void JsonFieldReader::visitString(const char* name, std::string& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toString(j); }, "a string");
}

void JsonFieldReader::visitVec2(const char* name, Vec2& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toVec2(j); }, "2 numbers");
}

void JsonFieldReader::visitVec3(const char* name, Vec3& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toVec3(j); }, "3 numbers");
}

void JsonFieldReader::visitVec4(const char* name, Vec4& v) {
    readValue(
        name, v, [](const json& j) { return json_values::toVec4(j); }, "3 or 4 numbers");
}

// Takes a member name or its index, the value being the position in `names`. With names "Low" and
// "High", both "High" and 1 give 1, while 2 is out of range. Anything not accepted is reported and
// leaves v unchanged.
void JsonFieldReader::visitEnum(const char* name, int& v, std::span<const char* const> names) {
    if (pass_ != Pass::Values) return;
    const json* value = lookup(name);
    if (!value) return;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        const auto it = std::find_if(names.begin(), names.end(),
                                     [&](const char* member) { return text == member; });
        if (it != names.end()) {
            v = static_cast<int>(it - names.begin());
            return;
        }
        std::string known;
        for (const char* member : names) known += (known.empty() ? "" : ", ") + std::string(member);
        problem(name, "unknown value '" + text + "' (one of " + known + ")");
        return;
    }
    const std::optional<int> index = json_values::toInt(*value);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < names.size()) {
        v = *index;
    } else if (index) {
        problem(name, "index " + std::to_string(*index) + " is out of range");
    } else {
        wrongType(name, *value, "a member name");
    }
}

void JsonFieldReader::visitObjectRef(const char* name, Ref<GameObject>& v) {
    const json* value = lookup(name);
    if (!value) return;
    // An inline object is built now, but a path is left for the other pass, since the object it
    // names may not be built yet.
    if (pass_ == Pass::Values) {
        if (value->is_object()) {
            v = Ref(builder_.buildInline(*value));
        } else if (!value->is_string() && !value->is_null()) {
            wrongType(name, *value, "an object path, an object or null");
        }
        return;
    }
    // An inline object matches neither branch, so the handle set in the Values pass stays.
    if (value->is_null()) {
        v.reset();
    } else if (value->is_string()) {
        const std::string& path = value->get_ref<const std::string&>();
        if (GameObject* target = builder_.findObject(path)) {
            v = Ref(target);
        } else {
            unresolved(name, "no object", path);
        }
    }
}

// Split over the passes like visitObjectRef(), but without inline objects. `accepts` is handed to
// the builder to pick the component at the path.
void JsonFieldReader::visitComponentRef(const char* name, Ref<Component>& v,
                                        ComponentFilter accepts) {
    const json* value = lookup(name);
    if (!value) return;
    if (pass_ == Pass::Values) {
        if (!value->is_string() && !value->is_null()) {
            wrongType(name, *value, "an object path or null");
        }
        return;
    }
    if (value->is_null()) {
        v.reset();
    } else if (value->is_string()) {
        const std::string& path = value->get_ref<const std::string&>();
        if (Component* target = builder_.findComponent(path, accepts)) {
            v = Ref(target);
        } else {
            unresolved(name, "no matching component", path);
        }
    }
}

// Lists are entered in both passes, so handles inside them get resolved. A level is pushed only
// when this returns true, so endList() belongs only to a list that was entered. On false, count is
// untouched.
bool JsonFieldReader::beginList(const char* name, std::size_t& count) {
    const json* value = lookup(name);
    if (!value) return false;
    if (!value->is_array()) {
        wrongType(name, *value, "an array");
        return false;
    }
    count = value->size();
    levels_.push_back({value, name, 0, {}});
    return true;
}

void JsonFieldReader::beginElement(std::size_t index) {
    // Lookups at this level now read the element at this index, which must be below the array's
    // size.
    levels_.back().element = index;
}

void JsonFieldReader::endList() {
    levels_.pop_back();
}

bool JsonFieldReader::beginRecord(const char* name) {
    const json* value = lookup(name);
    if (!value) return false;
    if (!value->is_object()) {
        wrongType(name, *value, "an object");
        return false;
    }
    levels_.push_back({value, name, 0, {}});
    return true;
}

void JsonFieldReader::endRecord() {
    // Has to come before the pop, while fieldPath() can still name the record the key is in.
    if (pass_ == Pass::Values) reportUnknownKeys(levels_.back());
    levels_.pop_back();
}

// In an array the current element is the answer and the name is ignored. In an object the name is
// noted as seen even if the key is absent, which is how reportUnknownKeys() knows the fields that
// exist.
const json* JsonFieldReader::lookup(const char* name) {
    Level& level = levels_.back();
    if (level.node->is_array()) return &(*level.node)[level.element];
    if (!name) return nullptr;
    level.seen.push_back(name);
    const auto it = level.node->find(name);
    return it == level.node->end() ? nullptr : &*it;
}

// Catches misspelt keys: "sped" in the file for a field "speed" would otherwise just leave the
// field at its old value.
void JsonFieldReader::reportUnknownKeys(const Level& level) {
    for (const auto& [key, value] : level.node->items()) {
        if (std::find(level.seen.begin(), level.seen.end(), key) == level.seen.end()) {
            problem(key.c_str(), "no such field");
        }
    }
}

void JsonFieldReader::wrongType(const char* name, const json& value, std::string_view expected) {
    problem(name, "expected " + std::string(expected) + ", found " + json_values::kindOf(value));
}

// Logs directly, because problem() is silent outside the Values pass and paths are resolved in the
// other one.
void JsonFieldReader::unresolved(const char* name, std::string_view what, const std::string& path) {
    Log::error(where_ + ": field '" + fieldPath(name) + "': " + std::string(what) + " at '" + path +
               "'");
}

void JsonFieldReader::problem(const char* name, std::string_view message) {
    // Both passes walk the same lists and records, so without this a wrong type there would be
    // logged twice.
    if (pass_ != Pass::Values) return;
    Log::error(where_ + ": field '" + fieldPath(name) + "': " + std::string(message));
}

// For a record "Mover" with a list "points", field "x" of an unnamed record in element 2 reads
// "Mover.points[2].x". Level 0 is skipped because recordName_ stands for it, and parts without a
// name add nothing.
std::string JsonFieldReader::fieldPath(const char* name) const {
    std::string path = recordName_;
    auto append = [&path](const char* part) {
        if (!part) return;
        if (!path.empty()) path += '.';
        path += part;
    };
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        append(levels_[i].name);
        if (levels_[i].node->is_array()) path += '[' + std::to_string(levels_[i].element) + ']';
    }
    append(name);
    return path;
}

}  // namespace engine
