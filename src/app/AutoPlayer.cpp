#include "app/AutoPlayer.h"

#include <cmath>

#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"
#include "game/ui/EX_UIManager.h"

namespace app {

namespace {
constexpr std::uint64_t kStartDelayFrames = 30;
constexpr std::uint64_t kResultDelayFrames = 150;
// The next button shows a second after the reward screen opens.
constexpr std::uint64_t kRewardDelayFrames = 90;
}  // namespace

void AutoPlayer::press(std::string_view control) {
    if (engine::Button* button = engine::Button::findByName(control)) {
        button->press();
        return;
    }
    // Without an authored control of that name, do what it would do.
    auto* game = engine::Engine::current().world().findObjectOfType<game::EX_GameManager>();
    auto* ui = engine::Engine::current().world().findObjectOfType<game::EX_UIManager>();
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

void AutoPlayer::poll(engine::Input& input, std::uint64_t frame) {
    engine::Engine& e = engine::Engine::current();
    if (e.sceneLoads() != sceneLoads_) {
        sceneLoads_ = e.sceneLoads();
        sceneFrame_ = frame;
        started_ = continued_ = advanced_ = false;
        resultFrame_ = 0;
        input.releasePointer();
        game_ = e.world().findObjectOfType<game::EX_GameManager>();
    }
    game::EX_GameManager* game = game_.get();
    if (!game) return;
    using STATE = game::EX_GameManager::STATE;
    if (!started_ && frame >= sceneFrame_ + kStartDelayFrames) {
        started_ = true;
        press("Start");
    }
    if (game->state == STATE::Play) {
        if (input.touchCount() == 0)
            input.pressPointer({input.screenWidth() * 0.5f, input.screenHeight() * 0.3f});
        const float t = static_cast<float>(frame - sceneFrame_) / 60.0f;
        input.movePointer({9.0f * std::sin(t * 1.7f) + 4.0f * std::sin(t * 4.1f), 0.0f});
    } else if (input.touchCount() > 0) {
        input.releasePointer();
    }
    if ((game->state == STATE::Win || game->state == STATE::Lose) && !advanced_) {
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
