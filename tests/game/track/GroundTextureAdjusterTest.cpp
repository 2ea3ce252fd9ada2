/*
 * Builds road pieces of known world length and checks how often their texture repeats after one
 * frame. The surface repeats once per 10 world units and the first two kerbs once per 5, both with
 * a negative sign along the length.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"
#include "game/track/GroundTextureAdjuster.h"

namespace track_test {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

class GroundTextureAdjusterTest : public ::testing::Test {
protected:
    GroundTextureAdjusterTest() { engine::Log::setConsoleEnabled(false); }
    ~GroundTextureAdjusterTest() override { engine::Log::setConsoleEnabled(true); }

    // A road piece under a parent scaled along z, with `edges` kerb children.
    GameObject& road(float parentLength, float length, int edges) {
        // The length is split between parent and piece, so an adjuster that read only the local
        // scale would give the wrong count.
        GameObject& stretch = engine.world().createObject("Stretch");
        stretch.transform().setLocalScale({1, 1, parentLength});
        GameObject& piece = engine.world().createObject("Road", &stretch.transform());
        piece.transform().setLocalScale({8, 0.2f, length});
        piece.addComponent<MeshRenderer>();
        for (int i = 0; i < edges; ++i) {
            engine.world().createObject("Kerb", &piece.transform()).addComponent<MeshRenderer>();
        }
        piece.addComponent<game::GroundTextureAdjuster>();
        return piece;
    }
    static engine::Vec2 tiling(const GameObject& object) {
        return object.getComponent<MeshRenderer>()->textureTiling;
    }

    engine::Engine engine{3};
    engine::LogRecorder log;
};

TEST_F(GroundTextureAdjusterTest, TilesTheSurfaceAndItsTwoEdgesByTheWorldLength) {
    // World lengths are 2 * 40 = 80 and 1 * 10 = 10, so the surfaces expect 80 / 10 = 8 and 10 /
    // 10 = 1 repeats, and the kerbs 80 / 5 = 16 and 10 / 5 = 2.
    GameObject& longPiece = road(2, 40, 3);
    GameObject& shortPiece = road(1, 10, 2);
    // A frame of zero length is enough for the adjuster to do its work.
    engine.frame(0.0f);

    EXPECT_EQ(tiling(longPiece), engine::Vec2(1, -8));
    EXPECT_EQ(tiling(longPiece.transform().child(0)->gameObject()), engine::Vec2(1, -16));
    EXPECT_EQ(tiling(longPiece.transform().child(1)->gameObject()), engine::Vec2(1, -16));
    EXPECT_EQ(tiling(longPiece.transform().child(2)->gameObject()), engine::Vec2(1, 1))
        << "only two edges";
    EXPECT_EQ(tiling(shortPiece), engine::Vec2(1, -1));
    EXPECT_EQ(tiling(shortPiece.transform().child(0)->gameObject()), engine::Vec2(1, -2));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GroundTextureAdjusterTest, PieceWithoutEdgesIsTiledAndReported) {
    GameObject& piece = road(1, 20, 0);
    engine.frame(0.0f);
    // Missing kerbs do not stop the surface from being tiled: 20 / 10 = 2.
    EXPECT_EQ(tiling(piece), engine::Vec2(1, -2));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("fewer than two edge pieces"), std::string::npos);
}

}  // namespace
}  // namespace track_test
