#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "app/GameSession.h"
#include "engine/services/Log.h"
#include "engine/store/TempDirectory.h"
#include "game/core/EX_GameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The kart drives: the run is on and neither the end of the road nor a finish wall has stopped it.
bool driving() {
    auto* manager = game::EX_GameManager::Instance();
    return manager && manager->state == game::EX_GameManager::STATE::Play && !manager->GameFinished;
}

struct Run {
    const char* name;
    std::vector<app::PresetSetting> presets;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << run.name;
}

class SteadyFrame : public ::testing::TestWithParam<Run> {};

// The shipped game scene under the autoplay driver: once the pools and lists have grown to their
// size, the frames of a run in progress (driving, steering, firing, hits, effects, the finish
// road's walls) allocate nothing. The frames that end a run (reports, saved progress) are not
// among them.
TEST_P(SteadyFrame, ADrivingFrameOfTheShippedGameAllocatesNothing) {
    engine::Log::setConsoleEnabled(false);
    const enginetest::TempDirectory dir;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.savePath = (dir.path() / "settings.db").string();
    options.presets = GetParam().presets;
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    for (int i = 0; i < 600 && !driving(); ++i) session.frame(kFrame);
    ASSERT_TRUE(driving());
    for (int i = 0; i < 300; ++i) session.frame(kFrame);

    int drivingFrames = 0;
    std::uint64_t allocations = 0;
    for (int i = 0; i < 400 && driving(); ++i) {
        const testing_support::AllocationCounter counter;
        session.frame(kFrame);
        if (!driving()) break;
        allocations += counter.count();
        ++drivingFrames;
    }
    EXPECT_GT(drivingFrames, 200);
    EXPECT_EQ(allocations, 0u) << "over " << drivingFrames << " driving frames";
    engine::Log::setConsoleEnabled(true);
}

const Run kRuns[] = {
    {"FreshLevelOne", {}},
    {"LevelFiveWithEveryUpgradeAtTen",
     {{"level", 4},
      {"IncKartUpLevel", 10},
      {"IncRateLevel", 10},
      {"IncBulletLevel", 10},
      {"IncIncomeLevel", 10}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, SteadyFrame, ::testing::ValuesIn(kRuns),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
