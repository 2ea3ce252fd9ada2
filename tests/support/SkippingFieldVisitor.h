#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace testing_support {

// A field visitor that passes over every field and skips lists and records: tests derive from it
// and look only at the fields they care about.
class SkippingFieldVisitor : public engine::FieldVisitor {
protected:
    void visitBool(const char*, bool&) override {}
    void visitInt(const char*, int&) override {}
    void visitFloat(const char*, float&) override {}
    void visitString(const char*, std::string&) override {}
    void visitVec2(const char*, engine::Vec2&) override {}
    void visitVec3(const char*, engine::Vec3&) override {}
    void visitVec4(const char*, engine::Vec4&) override {}
    void visitEnum(const char*, int&, std::span<const char* const>) override {}
    void visitObjectRef(const char*, engine::Ref<engine::GameObject>&) override {}
    void visitComponentRef(const char*, engine::Ref<engine::Component>&, ComponentFilter) override {
    }
    bool beginList(const char*, std::size_t&) override { return false; }
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endList() override {}
    bool beginRecord(const char*) override { return false; }
    void endRecord() override {}
};

}  // namespace testing_support
