/*
 * Plays the game by itself: once a frame, poll() looks at the game's state and either moves a held
 * touch or presses a control by name. A new scene load clears the progress flags and looks the
 * managers up again. From there the flags keep the order: shopping, Start, steering while in play,
 * then Continue and Next after a win or Replay after a loss. Waits are counted in frames, from the
 * load or from the first frame that shows a result.
 */
#include "app/AutoPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/EX_UIManager.h"

namespace app {

namespace {
// The cards take their looks 0.1 s after the load; the shopping starts after that.
constexpr std::uint64_t kShopDelayFrames = 10;
constexpr std::uint64_t kStartDelayFrames = 30;
constexpr std::uint64_t kResultDelayFrames = 150;
// Finger pixels per frame for each unit the kart is off its target, and the most in one frame.
constexpr float kSteerGain = 6.0f;
// With the gain of 6, one unit off target moves the finger 6 pixels, and the cap takes over from
// about 2.3 units.
constexpr float kMaxSteerPixels = 14.0f;
// The next button shows a second after the reward screen opens.
constexpr std::uint64_t kRewardDelayFrames = 90;
}  // namespace

void AutoPlayer::press(std::string_view control) {
    if (engine::Button* button = engine::Button::findByName(control)) {
        // A button that is found settles the matter, even if it refuses the press; the fallbacks
        // below are for scenes without one.
        button->press();
        return;
    }
    // Without an authored control of that name, do what it would do.
    auto* game = engine::context::world().findObjectOfType<game::EX_GameManager>();
    auto* ui = engine::context::world().findObjectOfType<game::EX_UIManager>();
    if (control == "Start" && game) {
        game->StartGame();
    } else if (control == "Continue" && ui) {
        ui->ShowReward();
    } else if (control == "Next" && ui) {
        ui->NextLevelButton();
    } else if (control == "Replay" && ui) {
        ui->ReplayButton();
    } else {
        engine::Log::warning("Autoplay: nothing answers the control '" + std::string(control) +
                             "'");
    }
}

bool AutoPlayer::buyCheapestUpgrade() {
    game::EX_IncrementalManager* upgrades = upgrades_.get();
    if (!upgrades) return false;
    const game::Incremental* cheapest = nullptr;
    for (const game::Incremental& inc : upgrades->IncrementalList) {
        if (game::EX_IncrementalManager::AtMax(inc) ||
            !game::EX_IncrementalManager::Affordable(inc))
            continue;
        // Strictly less, so of two upgrades at the same cost the earlier in the list is bought.
        if (!cheapest || inc.currentCost < cheapest->currentCost) cheapest = &inc;
    }
    if (!cheapest) return false;
    const std::string control = "Buy:" + cheapest->ID;
    engine::Button* button = engine::Button::findByName(control);
    // Giving false here ends the shopping in poll(), so a button that cannot be pressed does not
    // hold back Start for ever.
    if (!button || !button->press()) {
        engine::Log::warning("Autoplay: cannot press '" + control + "'; no more shopping");
        return false;
    }
    return true;
}

float AutoPlayer::damagePerSecond(const game::PlayerController& kart) {
    const game::PlayerStatManager* stats = game::PlayerStatManager::Instance();
    // A front orb of 5, kart damage of 3 and bullet rate of 2 give (5 + 3) * 2 = 16; without the
    // stats the orb's 5 stands alone.
    const float frontOrb = kart.orbList.empty() ? 0.0f : kart.orbList.front().value;
    return stats ? (frontOrb + stats->KartDamage()) * stats->BulletRate() : frontOrb;
}

float AutoPlayer::steer(const game::PlayerController& kart) {
    const engine::Vec3 at = kart.transform().position();
    const float target = AutoSteer::targetX(
        at.x, at.z, track_.items(at.z, [&kart] { return damagePerSecond(kart); }));
    return std::clamp((target - at.x) * kSteerGain, -kMaxSteerPixels, kMaxSteerPixels);
}

void AutoPlayer::poll(engine::Input& input, std::uint64_t frame) {
    engine::Engine& e = engine::Engine::current();
    if (e.sceneLoads() != sceneLoads_) {
        sceneLoads_ = e.sceneLoads();
        sceneFrame_ = frame;
        started_ = shopped_ = continued_ = advanced_ = false;
        resultFrame_ = 0;
        // A touch held when the old scene ended must not carry on into the new one.
        input.releasePointer();
        game_ = engine::Ref(e.world().findObjectOfType<game::EX_GameManager>());
        upgrades_ = engine::Ref(e.world().findObjectOfType<game::EX_IncrementalManager>());
    }
    game::EX_GameManager* game = game_.get();
    if (!game) return;
    using STATE = game::EX_GameManager::STATE;
    // One purchase a frame until a call buys nothing. After a load at frame 100, buying begins at
    // 110 and Start comes at 130, or later if purchases are still going on.
    if (!shopped_ && frame >= sceneFrame_ + kShopDelayFrames) shopped_ = !buyCheapestUpgrade();
    if (!started_ && shopped_ && frame >= sceneFrame_ + kStartDelayFrames) {
        started_ = true;
        track_.scan(e.world());
        press("Start");
    }
    const game::PlayerController* kart = game->player.get();
    if (game->state == STATE::Play && kart) {
        if (input.touchCount() == 0)
            input.pressPointer({input.screenWidth() * 0.5f, input.screenHeight() * 0.3f});
        input.movePointer({steer(*kart), 0.0f});
    } else if (input.touchCount() > 0) {
        input.releasePointer();
    }
    if ((game->state == STATE::Win || game->state == STATE::Lose) && !advanced_) {
        // Zero stands for no result yet. With a win first seen at frame 1000, Continue is pressed
        // at 1150 and Next at 1240; after a loss Replay is pressed at 1150.
        if (resultFrame_ == 0) resultFrame_ = frame;
        if (frame < resultFrame_ + kResultDelayFrames) return;
        if (game->state == STATE::Lose) {
            advanced_ = true;
            press("Replay");
        } else if (!continued_) {
            continued_ = true;
            press("Continue");
        } else if (frame >= resultFrame_ + kResultDelayFrames + kRewardDelayFrames) {
            advanced_ = true;
            press("Next");
        }
    }
}

}  // namespace app
