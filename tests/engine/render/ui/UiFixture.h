/*
 * Gives interface tests a running engine, a canvas, and helpers to place widgets and feed in
 * pointer input. A test builds widgets under the canvas, then calls frame with an action; the
 * engine polls the input source, which runs that action once. Layout can be read without running a
 * frame. Members are built in declaration order, and the canvas needs the engine to exist before
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Rect.h"
#include "engine/render/ui/UiComponents.h"
#include "engine/render/ui/UiRect.h"

namespace uitest {

using engine::GameObject;
using engine::Rect;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Runs one action on the input right after the frame cleared it, as a window or script would.
class OneShotInput final : public engine::InputSource {
public:
    std::function<void(engine::Input&)> action;
    // Clearing the action after the run keeps a press from being repeated in the next frame. An
    // empty action is skipped.
    void poll(engine::Input& input, std::uint64_t) override {
        if (action) action(input);
        action = nullptr;
    }
};

// An engine on a 1080 x 1920 screen with one canvas at the default reference resolution.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::registerUiComponents();  // copies look component types up
        engine.setInputSource(&input);
        setScreen(1080, 1920);
    }
    // The engine is detached from the input source before the members are destroyed.
    ~UiFixture() override { engine.setInputSource(nullptr); }

    void setScreen(int width, int height) { engine.input().setScreenSize(width, height); }

    // The offset becomes the local position, in the parent's units, with z left at 0. Anchor and
    // pivot default to the middle, so a plain call centres the widget in its parent.
    GameObject& widget(Transform& parent, const char* name, Vec2 size, Vec2 anchor = Vec2(0.5f),
                       Vec2 pivot = Vec2(0.5f), Vec2 offset = Vec2(0.0f)) {
        GameObject& object = engine.world().createObject(name, &parent);
        auto& rect = object.addComponent<engine::UiRect>();
        rect.size = size;
        rect.anchor = anchor;
        rect.pivot = pivot;
        object.transform().setLocalPosition(Vec3(offset, 0.0f));
        return object;
    }
    GameObject& widget(const char* name, Vec2 size, Vec2 anchor = Vec2(0.5f),
                       Vec2 pivot = Vec2(0.5f), Vec2 offset = Vec2(0.0f)) {
        return widget(canvas.transform(), name, size, anchor, pivot, offset);
    }

    // Without an action the frame still advances by 1/60 s, with no new pointer input.
    void frame(std::function<void(engine::Input&)> action = nullptr) {
        input.action = std::move(action);
        engine.frame(1.0f / 60.0f);
    }

    static void expectRect(const Rect& rect, Vec2 min, Vec2 max) {
        EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
        EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
        EXPECT_NEAR(rect.max.x, max.x, 1e-3f);
        EXPECT_NEAR(rect.max.y, max.y, 1e-3f);
    }

    OneShotInput input;
    // Declared after the input, so it is destroyed first and the input source outlives it.
    engine::Engine engine{1};
    GameObject& canvas = makeCanvas();

private:
    GameObject& makeCanvas() {
        GameObject& object = engine.world().createObject("Canvas");
        object.addComponent<engine::Canvas>();
        return object;
    }
};

}  // namespace uitest
