#pragma once

#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// The freeze an Ice hit starts on a target that reacts to ice: for two seconds its parts show
// their remembered colour without red, then the colours come back. The target keeps its own
// remembered colours and names the parts it tints on every call; it holds one of these as a member,
// calls Freeze from Hit and Step every frame.
class FreezeEffect {
public:
    static constexpr float kDuration = 2.0f;

    // A model part and the colour it had when the target set it up.
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Color remembered{1.0f};
    };
    using Parts = std::initializer_list<Part>;

    bool hasIceEffect = false;
    float IceDuration = 0;

    // Starts the freeze, or renews it, and tints the parts.
    void Freeze(Parts parts);
    // One freeze step; does nothing while not frozen. Returns true on the step that thaws, after
    // giving the parts their remembered colours back.
    bool Step(float frameTime, Parts parts);

    // The remembered colour with its red channel cleared.
    static engine::Color Tint(const engine::Color& remembered);

private:
    static void paint(Parts parts, bool tinted);
};

}  // namespace game
