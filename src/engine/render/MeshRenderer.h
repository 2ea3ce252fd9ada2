#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class Primitive { Box, Cylinder, Sphere, Ramp, Plane };
inline constexpr std::array<const char*, 5> kPrimitiveNames{"Box", "Cylinder", "Sphere", "Ramp",
                                                            "Plane"};

// Draws one unit primitive (scaled by the object's transform) in a flat colour. Unit sizes: box,
// sphere and cylinder span [-0.5, 0.5] on each axis (the cylinder's axis is y); the ramp rises from
// y = -0.5 at z = -0.5 to y = 0.5 at z = 0.5; the plane is the unit square at y = 0 facing up.
// Each renderer holds its own texture placement, so pieces of one look tile independently.
class MeshRenderer : public Component {
public:
    Primitive primitive = Primitive::Box;
    Color color{1.0f};
    MeshTexture texture = MeshTexture::None;
    Vec2 textureTiling{1.0f};
    Vec2 textureOffset{0.0f};
    // The colour of the pattern's alternate cells (red and white kerbs, say); with alpha 0 they
    // are `color` darkened.
    Color patternColor{0.0f};
    bool enabled = true;

    // On, and on a live object of the scene that is active in the hierarchy.
    bool drawn() const;

    void setMaterial(const Material& material);

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace engine
