/*
 * Places widgets on canvases of different screen sizes and compares their rectangles in real
 * pixels with values worked out by hand. A widget's rectangle comes from its parent's rectangle,
 * its own anchor, pivot, offset and size, and the scales above it, so the tests go from single
 * widgets to nested, passed-through and stretched ones. Positions grow to the right and upwards.
 * Rectangles are asked for directly, without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/ui/UiFixture.h"
#include "engine/services/Log.h"

namespace uitest {
namespace {

class UiRectTest : public UiFixture {};

// Offset and the widget's size are in reference pixels, while min and max are in real screen
// pixels. The scale is the object's own local scale, applied on both axes.
struct LayoutCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    Vec2 anchor;
    Vec2 pivot;
    Vec2 offset;
    float scale;
    Vec2 min;
    Vec2 max;
};

// For the top-left case the anchor is (0, 1920) and the offset moves the pivot to (20, 1890); the
// pivot is the widget's own top-left, so it reaches right to 220 and down to 1790. On the
// half-size screen the offset of 100 counts as 50, so the centre is at 270 + 50 = 320. With scale
// -1 the widget extends left and down from its pivot, and min must still be the smaller corner.
TEST_F(UiRectTest, PlacesPivotAtAnchorPlusScaledOffset) {
    // A 200 x 100 widget on a canvas with the 1080 x 1920 reference resolution.
    const LayoutCase cases[] = {
        {"centred", 1080, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, 1, {440, 910}, {640, 1010}},
        {"top-left corner", 1080, 1920, {0, 1}, {0, 1}, {20, -30}, 1, {20, 1790}, {220, 1890}},
        {"bottom-right corner", 1080, 1920, {1, 0}, {1, 0}, {-10, 10}, 1, {870, 10}, {1070, 110}},
        {"scaled about its pivot",
         1080,
         1920,
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         2,
         {540, 960},
         {940, 1160}},
        {"mirrored by a negative scale",
         1080,
         1920,
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         -1,
         {340, 860},
         {540, 960}},
        {"half-size screen",
         540,
         960,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         1,
         {270, 455},
         {370, 505}},
        // A square screen fits the reference height: 1080 / 1920 real pixels per reference one,
        // and the top anchor still follows the screen's top edge.
        {"square screen, top anchor",
         1080,
         1080,
         {0.5f, 1},
         {0.5f, 1},
         {0, 0},
         1,
         {483.75f, 1023.75f},
         {596.25f, 1080}},
        {"wide screen fits the height",
         3840,
         1920,
         {0, 0.5f},
         {0, 0.5f},
         {10, 0},
         1,
         {10, 910},
         {210, 1010}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.screenWidth, c.screenHeight);
        // Widgets from earlier cases stay on the canvas; they are siblings and must not affect
        // this one's place.
        GameObject& object = widget("W", {200, 100}, c.anchor, c.pivot, c.offset);
        object.transform().setLocalScale(Vec3(c.scale));
        expectRect(object.getComponent<engine::UiRect>()->screenRect(), c.min, c.max);
    }
}

TEST_F(UiRectTest, NestedWidgetLaysOutInItsParentsScaledRect) {
    // The panel is 400 x 400 at half scale, so it covers 200 x 200 real pixels; its child's
    // offset and size shrink with it.
    GameObject& panel = widget("Panel", {400, 400}, Vec2(0.5f), Vec2(0.5f), {100, 0});
    panel.transform().setLocalScale(Vec3(0.5f));
    GameObject& badge = widget(panel.transform(), "Badge", {100, 100}, {1, 1}, {1, 1}, {-10, -10});
    const auto* rect = badge.getComponent<engine::UiRect>();
    expectRect(panel.getComponent<engine::UiRect>()->screenRect(), {540, 860}, {740, 1060});
    // The panel's top-right corner is (740, 1060). The offset of -10 is halved to -5, which puts
    // the pivot at (735, 1055), and the size of 100 becomes 50.
    expectRect(rect->screenRect(), {685, 1005}, {735, 1055});
    EXPECT_NEAR(rect->screenPivot().x, 735.0f, 1e-3f);
    EXPECT_NEAR(rect->screenPivot().y, 1055.0f, 1e-3f);
}

TEST_F(UiRectTest, ObjectWithoutUiRectPassesItsParentsRectThrough) {
    GameObject& panel = widget("Panel", {400, 200}, {0, 0}, {0, 0});
    GameObject& group = engine.world().createObject("Group", &panel.transform());
    // The group between them has no rectangle of its own, so the child's top-right anchor refers
    // to the panel's corner at (400, 200).
    GameObject& child = widget(group.transform(), "Child", {100, 100}, {1, 1}, {1, 1});
    expectRect(child.getComponent<engine::UiRect>()->screenRect(), {300, 100}, {400, 200});
}

TEST_F(UiRectTest, MovingTheLocalPositionMovesTheWidget) {
    GameObject& object = widget("W", {100, 100}, {0, 0}, {0, 0});
    // Sets the position after the widget was built; the next call must already return the new
    // place, so no stale rectangle may be kept.
    object.transform().setLocalPosition({300, 50, 0});
    expectRect(object.getComponent<engine::UiRect>()->screenRect(), {300, 50}, {400, 150});
}

TEST_F(UiRectTest, HitTestIncludesMinEdgeAndExcludesMaxEdge) {
    // The widget covers 440..640 by 910..1010. Leaving out the max edge means that a point on the
    // border of two adjoining widgets belongs to just one of them.
    const auto& rect = *widget("W", {200, 100}).getComponent<engine::UiRect>();  // 440..640
    const struct {
        Vec2 point;
        bool inside;
    } cases[] = {{{540, 960}, true},   {{440, 910}, true},  {{640, 960}, false},
                 {{540, 1010}, false}, {{439, 960}, false}, {{540, 300}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(rect.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(UiRectTest, BadReferenceResolutionWarnsOnceAndUsesTheDefault) {
    engine::LogRecorder log;
    // A width of zero gives no usable scale, so the default of 1080 x 1920 takes over. At 540 x
    // 960 that halves the widget to 100 x 50 around (270, 480).
    canvas.getComponent<engine::Canvas>()->referenceResolution = {0, 1920};
    setScreen(540, 960);
    const auto& rect = *widget("W", {200, 100}).getComponent<engine::UiRect>();
    expectRect(rect.screenRect(), {220, 455}, {320, 505});
    // Called a second time only to show that the warning is not repeated.
    rect.screenRect();
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "reference resolution"));
}

// When stretched, size is added to the span between the anchors instead of being the whole size.
// The inset case gives 600 - 40 = 560 by 400 - 20 = 380, centred in the parent, hence 260..820 by
// 770..1150. Where both anchors share a coordinate, as the bottom bar's do in y, the span is 0 and
// size alone counts: it starts at 760 + 10 = 770 and is 50 high.
TEST_F(UiRectTest, StretchedWidgetFollowsItsParentBetweenItsAnchors) {
    // A 600 x 400 parent from (240, 760) to (840, 1160); its child stretches between two anchors.
    const struct {
        const char* name;
        Vec2 anchor;
        Vec2 anchorMax;
        Vec2 size;
        Vec2 pivot;
        Vec2 offset;
        Vec2 min;
        Vec2 max;
    } cases[] = {
        {"fills the parent", {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {240, 760}, {840, 1160}},
        {"inset by a margin",
         {0, 0},
         {1, 1},
         {-40, -20},
         {0.5f, 0.5f},
         {0, 0},
         {260, 770},
         {820, 1150}},
        {"top half", {0, 0.5f}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {240, 960}, {840, 1160}},
        {"a full-width bar 50 high at the bottom",
         {0, 0},
         {1, 0},
         {0, 50},
         {0.5f, 0},
         {0, 10},
         {240, 770},
         {840, 820}},
        {"moved by its offset", {0, 0}, {1, 1}, {0, 0}, {0, 1}, {30, -30}, {270, 730}, {870, 1130}},
    };
    GameObject& parent = widget("Parent", {600, 400});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& child =
            widget(parent.transform(), "Child", c.size, c.anchor, c.pivot, c.offset);
        auto& rect = *child.getComponent<engine::UiRect>();
        rect.stretch = true;
        rect.anchorMax = c.anchorMax;
        expectRect(rect.screenRect(), c.min, c.max);
        engine.world().destroy(child);
        engine.world().flushDestroys();
    }
}

TEST_F(UiRectTest, StretchedWidgetUnderAScaledParentSpansItAndScalesItsChildren) {
    // The parent shows 720 x 1280 reference pixels on the 1080 x 1920 screen.
    GameObject& layer = widget("Layer", {0, 0}, {0, 0});
    auto& rect = *layer.getComponent<engine::UiRect>();
    rect.stretch = true;
    rect.anchorMax = {1, 1};
    // The scale does not enlarge the layer's own rectangle, which still ends at its anchors; it
    // changes the units inside, 1080 / 1.5 = 720 across.
    layer.transform().setLocalScale({1.5f, 1.5f, 1.0f});
    expectRect(rect.screenRect(), {0, 0}, {1080, 1920});
    const auto& corner = *widget(layer.transform(), "Corner", {100, 50}, {1, 1}, {1, 1})
                              .getComponent<engine::UiRect>();
    // The child is scaled by 1.5 to 150 x 75 and hangs from the top-right corner: 1080 - 150 = 930
    // and 1920 - 75 = 1845.
    expectRect(corner.screenRect(), {930, 1845}, {1080, 1920});
}

}  // namespace
}  // namespace uitest
