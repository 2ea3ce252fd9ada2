#pragma once

#include <cstdint>
#include <string_view>

#include "app/TrackScanner.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSource.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_IncrementalManager.h"

namespace app {

// The built-in driver of --autoplay: before each run it buys the upgrades the money pays for,
// cheapest first, then presses Start; during the run it steers with a held touch toward good
// gates, orbs and money and away from hazards and enemies it cannot beat; after a win it presses
// Continue then Next, after a loss Replay.
class AutoPlayer final : public engine::InputSource {
public:
    void poll(engine::Input& input, std::uint64_t frame) override;

private:
    static void press(std::string_view control);
    // Presses the buy button of the cheapest affordable upgrade; false when there is none (or
    // its button cannot be pressed).
    bool buyCheapestUpgrade();
    static float damagePerSecond(const game::PlayerController& kart);
    // The finger's movement this frame that carries the kart toward the planner's choice.
    float steer(const game::PlayerController& kart);

    // Found once per scene load rather than searched for every frame.
    engine::Ref<game::EX_GameManager> game_;
    engine::Ref<game::EX_IncrementalManager> upgrades_;
    TrackScanner track_;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t sceneFrame_ = 0;
    std::uint64_t resultFrame_ = 0;
    bool started_ = false;
    bool shopped_ = false;
    bool continued_ = false;
    bool advanced_ = false;
};

}  // namespace app
