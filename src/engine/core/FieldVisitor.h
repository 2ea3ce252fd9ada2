#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;

template <class T>
concept Reflectable = requires(T& t, class FieldVisitor& v) {
    t.reflect(v);
};

// Walks the authored fields of a component or record. Loaders, savers and the handle remapping of
// copies are visitors; a type lists its fields once, in reflect(), through field().
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void field(const char* name, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            visitBool(name, value);
        } else if constexpr (std::is_same_v<T, int>) {
            visitInt(name, value);
        } else if constexpr (std::is_same_v<T, float>) {
            visitFloat(name, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            visitString(name, value);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            visitVec2(name, value);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            visitVec3(name, value);
        } else if constexpr (std::is_same_v<T, Vec4>) {
            visitVec4(name, value);
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == 0, "use enumField for enumerations");
        } else if constexpr (Reflectable<T>) {
            if (beginRecord(name)) {
                value.reflect(*this);
                endRecord();
            }
        } else {
            fieldSpecial(name, value);
        }
    }

    // Enumerations are authored by member name; names[i] is the name of value i.
    template <class E>
    void enumField(const char* name, E& value, std::span<const char* const> names) {
        int v = static_cast<int>(value);
        visitEnum(name, v, names);
        value = static_cast<E>(v);
    }

    template <class T>
    void field(const char* name, std::vector<T>& list) {
        std::size_t count = list.size();
        if (!beginList(name, count)) return;
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            beginElement(i);
            field(nullptr, list[i]);
            endElement();
        }
        endList();
    }

    // A count or size that memory or time grows with: an authored value above `most` is refused.
    void boundedField(const char* name, int& value, int most) {
        visitBoundedInt(name, value, most);
    }

    // A list of enumeration values.
    template <class E>
    void enumList(const char* name, std::vector<E>& list, std::span<const char* const> names) {
        std::size_t count = list.size();
        if (!beginList(name, count)) return;
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            beginElement(i);
            enumField(nullptr, list[i], names);
            endElement();
        }
        endList();
    }

    // Gives the visitor raw access to a handle; `accepts` tells whether a component fits the field.
    using ComponentFilter = bool (*)(const Component&);

protected:
    virtual void visitBool(const char* name, bool& v) = 0;
    virtual void visitInt(const char* name, int& v) = 0;
    virtual void visitFloat(const char* name, float& v) = 0;
    virtual void visitString(const char* name, std::string& v) = 0;
    virtual void visitVec2(const char* name, Vec2& v) = 0;
    virtual void visitVec3(const char* name, Vec3& v) = 0;
    virtual void visitVec4(const char* name, Vec4& v) = 0;
    virtual void visitEnum(const char* name, int& v, std::span<const char* const> names) = 0;
    virtual void visitBoundedInt(const char* name, int& v, int /*most*/) { visitInt(name, v); }
    virtual void visitObjectRef(const char* name, Ref<GameObject>& v) = 0;
    virtual void visitComponentRef(const char* name, Ref<Component>& v,
                                   ComponentFilter accepts) = 0;
    // A list: the visitor may change count (a loader sets it from the file). False skips the list.
    virtual bool beginList(const char* name, std::size_t& count) = 0;
    virtual void beginElement(std::size_t index) = 0;
    virtual void endElement() = 0;
    virtual void endList() = 0;
    virtual bool beginRecord(const char* name) = 0;
    virtual void endRecord() = 0;

private:
    template <class T>
    void fieldSpecial(const char* name, Ref<T>& ref);
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
void FieldVisitor::fieldSpecial(const char* name, Ref<T>& ref) {
    if constexpr (std::is_same_v<T, GameObject>) {
        visitObjectRef(name, ref);
    } else {
        Ref<Component> erased(dynamic_cast<Component*>(ref.get()));
        visitComponentRef(name, erased,
                          [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        ref = erased ? Ref<T>(dynamic_cast<T*>(erased.get())) : Ref<T>();
    }
}

}  // namespace engine
