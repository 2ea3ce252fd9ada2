#include <benchmark/benchmark.h>

#include <cstdlib>

#include "alloc/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Log.h"

namespace {

// A stretch of road seen from behind the kart: `parts` primitives of every kind, in rows ahead of
// the camera, some of them mirrored.
void buildRoad(engine::World& world, int parts) {
    auto& camera = world.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 4, -6});
    camera.transform().setLocalEulerAngles({20, 0, 0});
    camera.addComponent<engine::Camera>();
    for (int i = 0; i < parts; ++i) {
        auto& part = world.createObject("Part");
        const float side = static_cast<float>(i % 5) - 2.0f;
        part.transform().setLocalPosition({side * 1.5f, 0.5f, static_cast<float>(i / 5) * 2.0f});
        part.transform().setLocalScale({i % 7 == 0 ? -1.0f : 1.0f, 0.6f, 0.8f});
        auto& shape = part.addComponent<engine::MeshRenderer>();
        shape.primitive = static_cast<engine::Primitive>(i % engine::kPrimitiveNames.size());
        shape.color = {0.2f + 0.1f * static_cast<float>(i % 8), 0.5f, 0.3f, 1.0f};
    }
}

// One shown frame at the phone window size: drawing plus swap, without frame pacing.
void BM_RenderFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    engine::Log::setConsoleEnabled(false);
    engine::SdlWindow window;
    if (!window.open("Orbkart bench", 540, 960)) {
        state.SkipWithError("cannot open a window");
        return;
    }
    engine::Engine engine(1);
    engine.time().setTargetFrameRate(1000000);
    buildRoad(engine.world(), static_cast<int>(state.range(0)));
    engine::GlRenderer renderer;
    engine::ScenePainter scene;
    engine::DrawList overlay;
    overlay.quads.push_back({{20, 880}, {520, 940}, {0, 0}, {1, 1}, {0, 0, 0, 0.5f}, -1});
    renderer.render(scene.paint(window.drawableSize()), window.drawableSize(),
                    &overlay);  // buffers reach their size
    window.present();
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        renderer.render(scene.paint(window.drawableSize()), window.drawableSize(), &overlay);
        window.present();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_RenderFrame)->Arg(30)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);

// One kart picture of the XP bar: a model of `parts` primitives framed, drawn offscreen at 128
// pixels and read back. A window renders one per kart model (15) after each scene load.
void BM_ModelPicture(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    engine::Log::setConsoleEnabled(false);
    engine::SdlWindow window;
    if (!window.open("Orbkart bench", 540, 960)) {
        state.SkipWithError("cannot open a window");
        return;
    }
    engine::Engine engine(1);
    buildRoad(engine.world(), 0);
    engine::GameObject& model = engine.world().createObject("Model");
    for (int i = 0; i < state.range(0); ++i) {
        auto& part = engine.world().createObject("Part", &model.transform());
        part.transform().setLocalPosition({static_cast<float>(i % 3) * 0.4f,
                                           0.2f * static_cast<float>(i % 4),
                                           0.3f * static_cast<float>(i % 5)});
        part.addComponent<engine::MeshRenderer>().primitive =
            static_cast<engine::Primitive>(i % engine::kPrimitiveNames.size());
    }
    engine::GlRenderer renderer;
    engine::ScenePainter scene;
    engine::TextureImage picture;
    for (auto _ : state) {
        renderer.renderPicture(scene.paintModel(model), 128, picture);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_ModelPicture)->Arg(24)->Arg(63)->Unit(benchmark::kMillisecond);

}  // namespace
