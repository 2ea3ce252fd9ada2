#include "game/ui/UIManager.h"

#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/ui/EX_UIManager.h"
namespace game {

template <class T>
void UIManager<T>::SetLevelNumber() {
    const std::string text =
        "RACE " + std::to_string(EX_LevelManager::Instance()->currentLevelNumber + 1);
    for (const auto& label : levelTxts) {
        if (label) label->text = text;
    }
}

template <class T>
void UIManager<T>::ShowLevelCompletePanel(int) {
    show(playUi, false);
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) {
        currency->EarnMoney(currency->InGameMoney, 1.0f);
        currency->ShowCurrency();
    }
    show(levelCompletePanel, true);
}

template <class T>
void UIManager<T>::ReplayButton() {
    engine::Settings& saved = engine::Engine::current().settings();
    EX_GameManager* game = EX_GameManager::Instance();
    if (game && game->state == EX_GameManager::STATE::Win) {
        const int level = saved.getInt("level", 0) - 1;
        saved.setInt("level", level < 0 ? 0 : level);
    }
    engine::Engine::current().requestSceneReload();
}

template <class T>
void UIManager<T>::PreviousLevelButtonForLevelDesign() {
    const int level = EX_LevelManager::Instance()->currentLevelNumber - 1;
    if (level < 0) return;
    engine::Engine::current().settings().setInt("level", level);
    engine::Engine::current().requestSceneReload();
}

template <class T>
void UIManager<T>::NextLevelButtonForLevelDesign() {
    const int level = EX_LevelManager::Instance()->currentLevelNumber + 1;
    engine::Engine::current().settings().setInt("level", level);
    engine::Engine::current().requestSceneReload();
}

// The generic layer serves the one concrete interface manager of the game.
template class UIManager<EX_UIManager>;

}  // namespace game
