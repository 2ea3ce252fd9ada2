/*
 * Checks how a moving belt tiles, colours and scrolls the renderer on its child object. Each test
 * builds a belt through the fixture, runs a zero-length frame so that set-up takes effect without
 * any scrolling, then advances time and reads the result through the shared surface pointer. That
 * pointer follows the belt built last.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/Platforms.h"

namespace track_test {
namespace {

using engine::MeshRenderer;
using engine::Vec2;
using game::Platforms;

const engine::Material kBeltMaterial{{0.2f, 0.2f, 0.25f, 1}, engine::MeshTexture::Stripes};
const engine::Material kSideMaterial{{0.9f, 0.6f, 0.1f, 1}, engine::MeshTexture::Checker};

// A platform 6 wide and 30 long whose surface is a child renderer with a stale offset.
class PlatformsTest : public ::testing::Test {
protected:
    Platforms& platform(Platforms::PlatformTypes type, float speed = 1.0f) {
        engine::GameObject& root = engine.world().createObject("Belt");
        root.transform().setLocalScale({6, 1, 30});
        auto& belt = root.addComponent<Platforms>();
        belt.PlatformType = type;
        belt.speedFactor = speed;
        belt.BfMaterial = kBeltMaterial;
        belt.LRMaterial = kSideMaterial;
        surface =
            &engine.world().createObject("Surface", &root.transform()).addComponent<MeshRenderer>();
        surface->textureOffset = {0.3f, 0.7f};
        return belt;
    }
    void seconds(float s) {
        // The count is cut to whole frames of an eighth of a second, so 0.5 gives 4 frames. An
        // eighth is exact in binary, which lets the offsets be compared for equality.
        for (int i = 0; i < static_cast<int>(s * 8); ++i) engine.frame(0.125f);
    }

    engine::Engine engine{5};
    MeshRenderer* surface = nullptr;
};

struct TypeCase {
    Platforms::PlatformTypes type;
    Vec2 tiling;
    bool alongRoad;
    Vec2 offsetAfterHalfASecond;
};

TEST_F(PlatformsTest, EachTypeTilesItsOwnMaterialAndScrollsItsOwnAxis) {
    using T = Platforms::PlatformTypes;
    // The platform's scale lands on the scrolling axis, 30 along the road or 6 across it, negated
    // for forward and right. The offset itself falls in all four rows: speed 1 for half a second
    // gives -0.5.
    const TypeCase cases[] = {{T::backward, {1, 30}, true, {0, -0.5f}},
                              {T::forward, {1, -30}, true, {0, -0.5f}},
                              {T::left, {6, 1}, false, {-0.5f, 0}},
                              {T::right, {-6, 1}, false, {-0.5f, 0}}};
    for (const TypeCase& c : cases) {
        platform(c.type);
        engine.frame(0.0f);
        EXPECT_EQ(surface->textureTiling, c.tiling) << static_cast<int>(c.type);
        EXPECT_EQ(surface->textureOffset, Vec2(0, 0)) << static_cast<int>(c.type);
        const engine::Material& used = c.alongRoad ? kBeltMaterial : kSideMaterial;
        EXPECT_EQ(surface->color, used.color);
        EXPECT_EQ(surface->texture, used.texture);
        seconds(0.5f);
        EXPECT_EQ(surface->textureOffset, c.offsetAfterHalfASecond) << static_cast<int>(c.type);
    }
}

TEST_F(PlatformsTest, ScrollSpeedScalesAndALongFrameScrollsAtMostOneSecond) {
    platform(Platforms::PlatformTypes::forward, 2.0f);
    engine.frame(0.0f);
    engine.time().setTimeScale(6.0f);
    engine.frame(1.0f / 3.0f);  // two seconds of game time
    // Speed 2 over the full two seconds would give -4; counting one second gives -2.
    EXPECT_FLOAT_EQ(surface->textureOffset.y, -2.0f);
}

TEST_F(PlatformsTest, UnknownTypeLeavesTheSurfaceAlone) {
    platform(static_cast<Platforms::PlatformTypes>(7));
    engine.frame(0.0f);
    seconds(1.0f);
    // The stale offset must survive, as a reset to zero would show that the type was handled.
    EXPECT_EQ(surface->textureTiling, Vec2(1, 1));
    EXPECT_EQ(surface->textureOffset, Vec2(0.3f, 0.7f));
    EXPECT_EQ(surface->texture, engine::MeshTexture::None);
}

}  // namespace
}  // namespace track_test
