#include <benchmark/benchmark.h>

#include <vector>

#include "alloc/AllocationCounter.h"
#include "app/AutoSteer.h"

namespace {

// One steering decision with the whole track's items listed and a busy stretch ahead: the
// autoplay driver makes one per frame, so it must stay far below the frame budget and allocate
// nothing.
void BM_AutoSteerTarget(benchmark::State& state) {
    using Item = app::AutoSteer::Item;
    std::vector<Item> items;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Item item;
        item.kind = static_cast<Item::Kind>(i % 8);
        item.x = static_cast<float>(i % 9) - 4.0f;
        item.z = 80.0f + static_cast<float>(i) * 2.5f;
        item.value = static_cast<float>(i % 7) - 3.0f;
        items.push_back(item);
    }
    const testing_support::AllocationCounter allocations;
    float x = 0.0f;
    for (auto _ : state) {
        x = app::AutoSteer::targetX(x, 100.0f, items);
        benchmark::DoNotOptimize(x);
    }
    state.counters["allocations"] = static_cast<double>(allocations.count());
}
BENCHMARK(BM_AutoSteerTarget)->Arg(150);

}  // namespace
