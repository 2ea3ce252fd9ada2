#include <benchmark/benchmark.h>

#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "game/services/SoundBank.h"

namespace {

constexpr std::size_t kBufferFrames = 512;  // what the device asks for at a time

// One second of output with every voice busy and the hum gliding: the device thread's whole
// load for a second of play. Clips restart as they end, as auto-fire would restart them.
void BM_MixOneSecondOf16Voices(benchmark::State& state) {
    engine::Mixer mixer;
    const engine::ClipId clip =
        mixer.addClip(engine::Synth::make({{.wave = engine::Synth::Wave::Saw,
                                            .fromHz = 600,
                                            .toHz = 150,
                                            .seconds = 0.25f,
                                            .lowPassHz = 3000}},
                                          0.3f));
    std::vector<float> out(kBufferFrames);
    const std::size_t buffers = engine::kAudioSampleRate / kBufferFrames + 1;

    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        for (std::size_t b = 0; b < buffers; ++b) {
            while (mixer.activeVoices() < engine::Mixer::kVoiceCount) mixer.play(clip);
            mixer.setHum(60.0f + static_cast<float>(b % 90), 0.6f);
            mixer.mix(out.data(), out.size());
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(allocations.count());
}
BENCHMARK(BM_MixOneSecondOf16Voices)->Unit(benchmark::kMillisecond);

// Making every sound of the game, once per launch, before the first frame.
void BM_SoundBankAtStartUp(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine(1);
        benchmark::DoNotOptimize(game::SoundBank::Instance());
    }
}
BENCHMARK(BM_SoundBankAtStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
