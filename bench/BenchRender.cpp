#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "alloc/AllocationCounter.h"
#include "app/AppIdentity.h"
#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"

namespace {

// A frame rate no frame reaches, so presenting never waits.
constexpr int kUnpaced = 1000000;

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

// A benchmark that shows frames needs a display; without one it is skipped, saying so.
bool hasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("needs a display (run under xvfb-run)");
    return false;
}

// Opens the window a benchmark draws into, with the console quiet while it runs.
bool openWindow(benchmark::State& state, engine::SdlWindow& window, int width, int height) {
    if (!hasDisplay(state)) return false;
    engine::Log::setConsoleEnabled(false);
    if (window.open("Orbkart bench", width, height)) return true;
    state.SkipWithError("cannot open a window");
    engine::Log::setConsoleEnabled(true);
    return false;
}

// One shown frame at the phone window size: drawing plus swap, without frame pacing.
void BM_RenderFrame(benchmark::State& state) {
    engine::SdlWindow window;
    if (!openWindow(state, window, 540, 960)) return;
    engine::Engine engine(1);
    buildRoad(engine.world(), static_cast<int>(state.range(0)));
    engine::GlRenderer renderer;
    engine::ScenePainter scene;
    engine::DrawList overlay;
    overlay.quads.push_back({{20, 880}, {520, 940}, {0, 0}, {1, 1}, {0, 0, 0, 0.5f}, -1});
    renderer.render(scene.paint(window.drawableSize()), window.drawableSize(),
                    &overlay);  // buffers reach their size
    window.present(kUnpaced);
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        renderer.render(scene.paint(window.drawableSize()), window.drawableSize(), &overlay);
        window.present(kUnpaced);
    }
    // Read before the counters below are stored, which allocates.
    const auto allocated = static_cast<double>(allocations.count());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocations_per_frame"] = allocated / static_cast<double>(state.iterations());
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_RenderFrame)->Arg(30)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);

// One kart picture of the XP bar: a model of `parts` primitives framed, drawn offscreen at 128
// pixels and read back. A window renders one per kart model (15) after each scene load.
void BM_ModelPicture(benchmark::State& state) {
    engine::SdlWindow window;
    if (!openWindow(state, window, 540, 960)) return;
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

namespace {

constexpr float kGameFrame = 1.0f / 60.0f;
constexpr int kPhoneWidth = 720;
constexpr int kPhoneHeight = 1280;
constexpr long kLongestRun = 60 * 90;
constexpr int kWarmUpFrames = 10;

// The fifth level from a fresh save of its own, with the autoplay driver at the wheel.
class LevelFiveRun {
public:
    explicit LevelFiveRun(const std::string& name)
        : save_(std::filesystem::temp_directory_path() /
                ("orbkart-render-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(save_);
        std::filesystem::create_directories(save_);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 3;
        options.savePath = (save_ / "settings.db").string();
        options.presets.push_back({"level", 4});
        session_.summary().setConsole(nullptr);  // standard output is the benchmark's report
        started_ = session_.start(options, error_);
    }
    // Not finished: finishing quits, and after a quit no game starts in this process.
    ~LevelFiveRun() { std::filesystem::remove_all(save_); }

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    void frame() { session_.frame(kGameFrame); }

private:
    std::filesystem::path save_;
    app::GameSession session_;
    std::string error_;
    bool started_ = false;
};

std::size_t copiesDrawn(const engine::SceneDrawList& list) {
    std::size_t copies = list.shadows.size();
    for (const auto& meshes : list.meshes) copies += meshes.size();
    for (const auto& particles : list.particles) copies += particles.size();
    return copies;
}

bool playing() {
    auto* manager = game::EX_GameManager::Instance();
    return manager && manager->state == game::EX_GameManager::STATE::Play;
}

// The frame of the autoplayed run (from Start to its result) that draws the most copies.
long busiestFrame() {
    LevelFiveRun run("search");
    if (!run.started()) return -1;
    engine::ScenePainter painter;
    long busiest = 0;
    std::size_t most = 0;
    bool started = false;
    for (long frame = 1; frame <= kLongestRun; ++frame) {
        run.frame();
        if (started && !playing()) break;
        started = started || playing();
        if (!started) continue;
        const std::size_t copies = copiesDrawn(painter.paint({kPhoneWidth, kPhoneHeight}));
        if (copies > most) {
            most = copies;
            busiest = frame;
        }
    }
    return busiest;
}

// The busiest frame of the fifth level, drawn again and again at the phone's size: sky, scene,
// shadows, particles and the interface, then the swap. The argument is the samples a pixel (-1:
// the renderer's own choice, none on a software rasterizer).
void BM_RenderFrame_LevelFive(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    engine::Log::setConsoleEnabled(false);
    static const long frames = busiestFrame();  // the same for every case: searched once
    LevelFiveRun run("draw");
    engine::SdlWindow window;
    if (frames < 0 || !run.started() || !window.open("Orbkart bench", kPhoneWidth, kPhoneHeight)) {
        state.SkipWithError("cannot start the level or open a window");
        engine::Log::setConsoleEnabled(true);
        return;
    }
    for (long frame = 1; frame <= frames; ++frame) run.frame();
    engine::GlRenderer renderer(static_cast<int>(state.range(0)));
    engine::ScenePainter scene;
    engine::UiPainter interface(app::kRegularFont, app::kBoldFont);
    const engine::Vec2 size = window.drawableSize();
    // Buffers reach their size, and the driver compiles the variants of its shaders it needs.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        renderer.render(scene.paint(size), size, &interface.paint());
        window.present(kUnpaced);
    }
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        renderer.render(scene.paint(size), size, &interface.paint());
        window.present(kUnpaced);
    }
    // Read before the counters below are stored, which allocates.
    const auto allocated = static_cast<double>(allocations.count());
    state.counters["frame"] = static_cast<double>(frames);
    state.counters["copies"] = static_cast<double>(copiesDrawn(scene.paint(size)));
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["samples"] = renderer.multisamples();
    state.counters["allocations_per_frame"] = allocated / static_cast<double>(state.iterations());
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_RenderFrame_LevelFive)
    ->Arg(engine::GlRenderer::kAutomaticSamples)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
