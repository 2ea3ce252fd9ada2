#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"
#include "engine/store/TempDirectory.h"

namespace {

// Loading one object that carries a body and N contact volumes: each volume looks for its body
// as it joins. The time per component must stay flat as N grows (the complexity reads O(N)).
void BM_LoadManyComponentsOnOneObject(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::registerEngineComponents();
    const enginetest::TempDirectory dir;
    std::string scene = R"({"objects": [{"name": "Crowded", "components": [{"type": "Rigidbody"})";
    for (long i = 0; i < state.range(0); ++i) scene += R"(, {"type": "BoxCollider"})";
    scene += "]}]}";
    std::filesystem::create_directories(dir.path() / "Scenes");
    std::ofstream(dir.path() / "Scenes" / "Crowded.json") << scene;

    engine::SceneLoader loader;
    loader.resources().setRoot(dir.path().string());
    for (auto _ : state) {
        engine::Engine engine(1);
        loader.loadScene(engine.world(), "Crowded");
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LoadManyComponentsOnOneObject)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
