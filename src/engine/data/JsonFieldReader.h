#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/InplaceFunction.h"

namespace engine {

class ObjectBuilder;

// Reads the authored values of one component or record from a JSON object, through the fields its
// reflect() lists. A file is read in two passes: first the values (building inline objects), then,
// once every object of the file exists, the handles, so that references may point forward.
// A value that does not fit its field is logged and the field keeps what it had.
class JsonFieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, Handles };
    using Reflect = InplaceFunction<void(FieldVisitor&)>;

    // `where` starts every message (file and object); `recordName` starts every field path.
    JsonFieldReader(ObjectBuilder& builder, Pass pass, std::string where, std::string recordName);

    // `consumedKey` is a key of `fields` that the caller has used itself (a component's "type").
    void read(const nlohmann::json& fields, const Reflect& reflect,
              std::string_view consumedKey = {});

protected:
    void visitBool(const char* name, bool& v) override;
    void visitInt(const char* name, int& v) override;
    void visitFloat(const char* name, float& v) override;
    void visitString(const char* name, std::string& v) override;
    void visitVec2(const char* name, Vec2& v) override;
    void visitVec3(const char* name, Vec3& v) override;
    void visitVec4(const char* name, Vec4& v) override;
    void visitEnum(const char* name, int& v, std::span<const char* const> names) override;
    void visitBoundedInt(const char* name, int& v, int most) override;
    void visitObjectRef(const char* name, Ref<GameObject>& v) override;
    void visitComponentRef(const char* name, Ref<Component>& v, ComponentFilter accepts) override;
    bool beginList(const char* name, std::size_t& count) override;
    void beginElement(std::size_t index) override;
    void endElement() override {}
    void endList() override;
    bool beginRecord(const char* name) override;
    void endRecord() override;

private:
    // A JSON object being read as a record, or an array being read as a list.
    struct Level {
        const nlohmann::json* node;
        const char* name;
        std::size_t element;
        std::vector<std::string_view> seen;
    };

    template <class T, class Convert>
    void readValue(const char* name, T& v, Convert convert, std::string_view expected);
    // The value authored for this field in the current record or list element, or null.
    const nlohmann::json* lookup(const char* name);
    void reportUnknownKeys(const Level& level);
    void wrongType(const char* name, const nlohmann::json& value, std::string_view expected);
    void unresolved(const char* name, std::string_view what, const std::string& path);
    void problem(const char* name, std::string_view message);
    std::string fieldPath(const char* name) const;

    ObjectBuilder& builder_;
    Pass pass_;
    std::string where_;
    std::string recordName_;
    std::vector<Level> levels_;
};

}  // namespace engine
