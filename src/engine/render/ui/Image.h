#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical };
inline constexpr std::array<const char*, 2> kFillMethodNames{"Horizontal", "Vertical"};

// A tinted picture filling its widget's rect: a plain rectangle, or one of the built-in pictures
// of the sprite atlas by name. A fill below 1 shows only the left part (Horizontal) or the bottom
// part (Vertical), as bars need.
class Image : public Behaviour {
public:
    Color color{1.0f};
    std::string sprite;  // "" is a plain rectangle; see SpriteAtlas for the names
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Takes pointer presses, so that it blocks what lies under it and tells that the pointer is
    // over the interface.
    bool raycastTarget = true;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
