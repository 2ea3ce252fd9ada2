#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/core/EX_GameManager.h"

namespace app {

// The built-in driver of --autoplay: presses Start shortly after each scene load, weaves the kart
// from side to side with a held touch, and after the result presses Continue then Next (after a
// win) or Replay.
class AutoPlayer final : public engine::InputSource {
public:
    void poll(engine::Input& input, std::uint64_t frame) override;

private:
    static void press(std::string_view control);

    // Found once per scene load rather than searched for every frame.
    engine::Ref<game::EX_GameManager> game_;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t sceneFrame_ = 0;
    std::uint64_t resultFrame_ = 0;
    bool started_ = false;
    bool continued_ = false;
    bool advanced_ = false;
};

}  // namespace app
