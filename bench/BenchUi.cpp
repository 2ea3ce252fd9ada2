/*
 * Times two parts of the interface code over a generated scene: painting it into a list of quads,
 * and finding the button at a point. Neither call is passed the scene, so a UiScene must be alive
 * while they run. The painter is shared by all paint runs, while each benchmark builds a scene of
 * its own.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "alloc/AllocationCounter.h"
#include "app/AppIdentity.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiInput.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/render/ui/UiRect.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A busy interface: ten panels of six images (one a filled bar, one a rounded button) and four
// labels each, plus floating labels on twenty world objects.
class UiScene {
public:
    explicit UiScene(int worldLabels) {
        GameObject& canvas = engine.world().createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        for (int p = 0; p < 10; ++p) {
            // Panels are 180 high and placed 190 apart, which leaves a gap of 10 between them.
            GameObject& panel = widget(canvas, {1000, 180}, {0, -190.0f * static_cast<float>(p)});
            panel.addComponent<engine::Image>().color = {0, 0, 0, 0.5f};
            for (int i = 0; i < 5; ++i) {
                // The x offsets run from -400 to 240 in steps of 160, so items 150 wide do not
                // overlap.
                GameObject& item = widget(panel, {150, 150}, {-400.0f + 160.0f * i, 0});
                auto& image = item.addComponent<engine::Image>();
                image.sprite = i == 0 ? "rounded" : "coin";
                image.fillAmount = i == 1 ? 0.4f : 1.0f;
                if (i == 0) item.addComponent<engine::Button>();
            }
            for (int i = 0; i < 4; ++i) {
                GameObject& text = widget(panel, {200, 60}, {-300.0f + 200.0f * i, 60});
                // The numbers run from 0 to 39 across the panels, so no two of these labels share
                // a text.
                text.addComponent<engine::Label>().text = "Level " + std::to_string(p * 4 + i);
            }
        }
        GameObject& camera = engine.world().createObject("Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        for (int i = 0; i < worldLabels; ++i) {
            GameObject& object = engine.world().createObject("Floating");
            // Five columns, each label one unit deeper than the last: number 7 stands at x 0, z 12
            // and reads "+175".
            object.transform().setPosition({static_cast<float>(i % 5) - 2.0f, 1.0f, 5.0f + i});
            object.addComponent<engine::Label>().text = "+" + std::to_string(i * 25);
        }
    }

    engine::Engine engine;

private:
    // The offset is local to the parent, so a panel's items move with it.
    GameObject& widget(GameObject& parent, Vec2 size, Vec2 offset) {
        GameObject& object = engine.world().createObject("W", &parent.transform());
        object.addComponent<engine::UiRect>().size = size;
        object.transform().setLocalPosition(Vec3(offset, 0.0f));
        return object;
    }
};

// Built on the first call and kept until the program ends, so the fonts are handed over just once.
engine::UiPainter& painter() {
    static engine::UiPainter shared{app::kRegularFont, app::kBoldFont};
    return shared;
}

void BM_UiPaint(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    // This first paint is neither timed nor counted, so growth of the list does not show up as
    // allocations per frame.
    std::size_t quads = painter().paint().quads.size();  // the list reaches its size
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        quads = painter().paint().quads.size();
        benchmark::DoNotOptimize(quads);
    }
    // Reports the quads of the last paint, so a change in time can be told apart from a change in
    // workload.
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
}
// Runs without and with twenty floating labels; the difference between the two is what those
// labels cost.
BENCHMARK(BM_UiPaint)->Arg(0)->Arg(20);

// The point is fixed and the scene has ten buttons and no floating labels, so every iteration
// repeats the same search.
void BM_UiHitTest(benchmark::State& state) {
    UiScene scene(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UiInput::buttonAt({100, 1700}));
    }
}
BENCHMARK(BM_UiHitTest);

}  // namespace
