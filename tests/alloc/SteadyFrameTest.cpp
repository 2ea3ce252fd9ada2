#include <gtest/gtest.h>

#include "alloc/AllocationCounter.h"
#include "app/GameSession.h"
#include "engine/services/Log.h"
#include "engine/store/TempDirectory.h"
#include "game/core/EX_GameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool playing() {
    auto* manager = game::EX_GameManager::Instance();
    return manager && manager->state == game::EX_GameManager::STATE::Play;
}

// The shipped game scene under the autoplay driver: once the pools and lists have grown to their
// size, the frames of a run in progress (driving, steering, firing, hits, effects) allocate
// nothing. The frame that ends a run (reports, saved progress) is not one of them.
TEST(SteadyFrame, ADrivingFrameOfTheShippedGameAllocatesNothing) {
    engine::Log::setConsoleEnabled(false);
    const enginetest::TempDirectory dir;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.savePath = (dir.path() / "settings.db").string();
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    for (int i = 0; i < 600 && !playing(); ++i) session.frame(kFrame);
    ASSERT_TRUE(playing());
    for (int i = 0; i < 300; ++i) session.frame(kFrame);

    int drivingFrames = 0;
    std::uint64_t allocations = 0;
    for (int i = 0; i < 400; ++i) {
        const testing_support::AllocationCounter counter;
        session.frame(kFrame);
        if (!playing()) continue;
        allocations += counter.count();
        ++drivingFrames;
    }
    EXPECT_GT(drivingFrames, 200);
    EXPECT_EQ(allocations, 0u) << "over " << drivingFrames << " driving frames";
    engine::Log::setConsoleEnabled(true);
}

}  // namespace
