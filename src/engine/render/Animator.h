#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The named switches an animated model plays by. Only authored parameters exist: setting another
// name is reported once and changes nothing.
class Animator : public Component {
public:
    std::vector<std::string> boolParameters;

    void SetBool(std::string_view name, bool value);
    // False for a parameter that does not exist.
    bool GetBool(std::string_view name) const;

    void reflect(FieldVisitor& v) override;

private:
    // Index into boolParameters, or -1.
    int indexOf(std::string_view name) const;

    std::vector<bool> values_;
    bool warnedUnknown_ = false;
};

}  // namespace engine
