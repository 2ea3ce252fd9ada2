/*
 * Sets one private field of a component by name, going through the component's own reflect().
 * setAuthored() builds a writer for a single name and value, passes it to reflect() and returns
 * whether something was written. A plain value arrives through one of the visit methods and ends
 * in assign(). A vector is announced by beginList(), filled element by element through the same
 * visit methods, and counted as written in endList().
 */
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "support/SkippingFieldVisitor.h"

namespace testing_support {

// Writes one authored field by name through the component's reflect(), as the scene loader does,
// so that a kart built in code can fill fields its class keeps private.
template <class T>
class AuthoredFieldWriter final : public SkippingFieldVisitor {
public:
    AuthoredFieldWriter(std::string_view name, const T& value) : name_(name), value_(value) {}
    bool written() const { return written_; }

protected:
    void visitBool(const char* name, bool& v) override { assign(name, v); }
    void visitInt(const char* name, int& v) override { assign(name, v); }
    void visitFloat(const char* name, float& v) override { assign(name, v); }
    void visitString(const char* name, std::string& v) override { assign(name, v); }
    void visitVec2(const char* name, engine::Vec2& v) override { assign(name, v); }
    void visitVec3(const char* name, engine::Vec3& v) override { assign(name, v); }
    void visitVec4(const char* name, engine::Vec4& v) override { assign(name, v); }
    void visitObjectRef(const char* name, engine::Ref<engine::GameObject>& v) override {
        assign(name, v);
    }
    bool beginList(const char* name, std::size_t& count) override {
        if constexpr (kIsList) {
            if (name && name_ == name) {
                // The value's size goes out through count, so that the component visits as many
                // elements as there are to copy.
                count = value_.size();
                inList_ = true;
                return true;
            }
        }
        return false;
    }
    void beginElement(std::size_t index) override { element_ = index; }
    void endElement() override {}
    void endList() override {
        // Success is recorded here and not per element, so writing an empty vector also counts as
        // written.
        if (inList_) written_ = true;
        inList_ = false;
    }

private:
    template <class U>
    struct ListOf : std::false_type {};
    template <class U>
    struct ListOf<std::vector<U>> : std::true_type {
        using Element = U;
    };
    static constexpr bool kIsList = ListOf<T>::value;

    // The field's type must equal T exactly, or the element type when T is a vector; nothing is
    // converted. An int value offered to a float field of the right name leaves it untouched, and
    // setAuthored() returns false.
    template <class F>
    void assign(const char* name, F& field) {
        if constexpr (kIsList) {
            if constexpr (std::is_same_v<F, typename ListOf<T>::Element>) {
                // Elements are matched by inList_ and not by name, so beginElement() must have set
                // the index before the element is visited.
                if (inList_) field = value_[element_];
            }
        } else if constexpr (std::is_same_v<F, T>) {
            if (name && name_ == name) {
                field = value_;
                written_ = true;
            }
        }
    }

    std::string_view name_;
    // Held by reference: the writer must not outlive the value. In setAuthored() both last until
    // the call returns, even for a temporary argument.
    const T& value_;
    bool written_ = false;
    bool inList_ = false;
    std::size_t element_ = 0;
};

// False when the component has no authored field of that name and type.
template <class T>
bool setAuthored(engine::Component& component, std::string_view name, const T& value) {
    AuthoredFieldWriter<T> writer(name, value);
    component.reflect(writer);
    return writer.written();
}

}  // namespace testing_support
