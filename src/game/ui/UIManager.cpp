/*
 * Drives the panels, labels, switches and buttons of the interface. Start applies the saved
 * switches and measures the course, then Update reads the developer keys and moves the progress
 * bar. The panel methods swap what is visible and leave delayed steps to timers and tweens, whose
 * callbacks hold checked references. What must outlast a scene reload, the level number and the
 * two switches, is kept in the settings. The template bodies live here, so the explicit
 * instantiation at the end is what provides them to other source files.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Toggle.h"
#include "engine/render/ui/UiLayout.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/CheatManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/player/EngineHum.h"
#include "game/player/PlayerController.h"
#include "game/track/LevelEnd.h"
#include "game/ui/EX_UIManager.h"

namespace game {

namespace {

constexpr const char* kFinishTag = "Finish";
// A level without a finish line is measured to the end of its road.
constexpr const char* kRoadEndTag = "End";
// The game ships one scene, the first of its build, which opens on the start screen.
constexpr const char* kHomeScene = "Game";

// A switch that was never saved reads as 1, so haptics and sound begin switched on.
bool switchIsOn(const char* key) {
    return engine::context::settings().getInt(key, 1) == 1;
}

// A list with fewer than two entries passes an empty reference for the missing look, so neither
// index is read past the end.
void showSwitchLook(const std::vector<engine::Ref<engine::GameObject>>& looks, bool on) {
    static const engine::Ref<engine::GameObject> none;
    engine::Toggle::showLook(looks.size() > 0 ? looks[0] : none, looks.size() > 1 ? looks[1] : none,
                             on);
}

// Searches depth first, the node before its children, and returns the first match. A destroyed
// object is passed over, but its children are still searched.
const engine::GameObject* findTagged(const engine::Transform& node, const char* tag) {
    const engine::GameObject& object = node.gameObject();
    if (!object.isDestroyed() && object.compareTag(tag)) return &object;
    for (const engine::Transform* child : node.children()) {
        if (const engine::GameObject* found = findTagged(*child, tag)) return found;
    }
    return nullptr;
}

const engine::GameObject* findTagged(const char* tag) {
    for (const engine::GameObject* root : engine::context::world().roots()) {
        if (const engine::GameObject* found = findTagged(root->transform(), tag)) return found;
    }
    return nullptr;
}

// The road's end is looked for only after the whole world has been searched for a finish line, so
// a finish line wins wherever it stands in the hierarchy.
const engine::GameObject* findFinishLine() {
    const engine::GameObject* finish = findTagged(kFinishTag);
    return finish ? finish : findTagged(kRoadEndTag);
}

// One and a half screen widths to the right, in the local units of the widget's parent (its
// reference pixels, which are fewer than real pixels on a large screen and more on a small one),
// so the widget leaves the screen whatever the screen's size.
float offScreenToTheRight(const engine::GameObject& widget) {
    const float screenWidth = static_cast<float>(engine::context::input().screenWidth());
    const engine::Transform* parent = widget.transform().parent();
    const float pixelsPerUnit = parent ? engine::UiLayout::of(parent->gameObject()).scale.x : 1.0f;
    // On a screen 1200 pixels wide with a scale of 2 this gives 1.5 * 1200 / 2 = 900 units. A
    // scale of zero or less counts as 1, which avoids a division by zero.
    return 1.5f * screenWidth / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
}

void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

// A distance in the whole units reached: 113.7 reads "113"; nothing below 0 or past a billion.
std::string wholeUnits(float distance) {
    // The finite test and the clamp both protect the cast below: converting NaN, infinity or a
    // value too large for long is undefined behaviour. A billion fits even a 32-bit long.
    const float shown = std::isfinite(distance) ? std::clamp(distance, 0.0f, 1.0e9f) : 0.0f;
    return std::to_string(static_cast<long>(shown));
}

}  // namespace

// Fixes the course once for the run, from the kart's z at this moment to the z of the finish
// object, so the game manager must already know its player. Without a kart or a finish,
// hasFinishLine_ stays false and followKart leaves the bar alone.
template <class T>
void UIManager<T>::Start() {
    SetHaptic();
    SetSound();
    handLevelStepsToCheats();
    const EX_GameManager* game = EX_GameManager::Instance();
    const PlayerController* kart = game ? game->player.get() : nullptr;
    const engine::GameObject* finish = findFinishLine();
    hasFinishLine_ = kart && finish;
    if (!hasFinishLine_) return;
    startZ_ = kart->transform().position().z;
    finishZ_ = finish->transform().position().z;
    // Both arguments are distances from the start: a course from z 10 to z 210 opens at 0 of 200.
    UpdateProgressBar(0.0f, finishZ_ - startZ_);
}

// Gives the cheat manager three callbacks, in the order next, previous, replay. They can be called
// long after this method returns, so each one checks its reference and does nothing once this
// manager is gone.
template <class T>
void UIManager<T>::handLevelStepsToCheats() {
    CheatManager* cheats = engine::context::world().findObjectOfType<CheatManager>();
    if (!cheats) return;
    // The downcast relies on T being the class that derives from UIManager<T>.
    const engine::Ref<T> self(static_cast<T*>(this));
    const auto step = [self](void (T::*action)()) {
        return [self, action] {
            // ReplayButton is virtual, and a call through a member pointer still reaches the
            // override in T.
            if (T* ui = self.get()) (ui->*action)();
        };
    };
    cheats->levelSteps = {step(&T::NextLevelButtonForLevelDesign),
                          step(&T::PreviousLevelButtonForLevelDesign), step(&T::ReplayButton)};
}

template <class T>
void UIManager<T>::Update() {
    readShortcuts();
    followKart();
}

template <class T>
void UIManager<T>::readShortcuts() {
    const engine::Input& input = engine::context::input();
    using engine::Key;
    if (input.keyDown(Key::Right)) NextLevelButtonForLevelDesign();
    if (input.keyDown(Key::Left)) PreviousLevelButtonForLevelDesign();
    if (input.keyDown(Key::C)) {
        if (CheatManager* cheats = CheatManager::Instance()) cheats->OpenCheatPanel();
    }
    if (input.keyDown(Key::R)) ReplayButton();
    // The plain R test above has already run by now, so a level number saved by that replay is
    // wiped as well. The wipe also removes the haptics and sound switches, which then read as on.
    if (input.key(Key::LeftShift) && input.keyDown(Key::R)) {
        const engine::Settings::Group wipeGroup(engine::context::settings());
        engine::context::settings().deleteAll();
        ReplayButton();
    }
}

// Moves the bar only while the game is in its Play state; before and after that it keeps the last
// value it was given.
template <class T>
void UIManager<T>::followKart() {
    if (!hasFinishLine_ || !progressionSlider) return;
    const EX_GameManager* game = EX_GameManager::Instance();
    if (!game || game->state != EX_GameManager::STATE::Play) return;
    const PlayerController* kart = game->player.get();
    if (!kart) return;
    UpdateProgressBar(kart->transform().position().z - startZ_, finishZ_ - startZ_);
}

template <class T>
void UIManager<T>::SetLevelNumber() {
    const EX_LevelManager* levels = EX_LevelManager::Instance();
    if (!levels) return;
    // Level numbers count from 0, so level 4 is shown as "RACE 5".
    const std::string text = "RACE " + std::to_string(levels->currentLevelNumber + 1);
    for (const auto& label : levelTxts) {
        if (label) label->text = text;
    }
}

// Closes the run on screen: the play interface gives way to the level-complete panel, the run's
// money is paid out, the upgrades slide in, and the button that leads on appears a second later.
// Each manager is optional; a missing one skips its own step and the panel still opens.
template <class T>
void UIManager<T>::ShowLevelCompletePanel(int) {
    show(playUi, false);
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) {
        // The label shows the amount with the income multiplier applied, so 50 at a multiplier of
        // 1.5 reads as 75, while EarnMoney is handed the plain 50.
        const float earned = currency->InGameMoney * currency->IncomeMultiplier();
        if (levelCollectedMoneyText)
            levelCollectedMoneyText->text = EX_CurrencyManager::MoneyToText(earned);
        currency->EarnMoney(currency->InGameMoney, 1.0f);
    }
    showFinishResult();
    show(levelCompletePanel, true);
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) currency->ShowCurrency();
    if (Incrementals) {
        if (auto* upgrades = EX_IncrementalManager::Instance())
            upgrades->ShowIncrementalButtonsOn(*Incrementals);
        // Brings the upgrades to local x 0; ShowReward later sends them off to the right.
        engine::context::tweens()
            .localMoveX(*Incrementals, 0.0f, 0.45f)
            .setEase(engine::Ease::OutBack);
    }
    // The timer keeps a copy of the reference and no pointer to this manager, so it does not rely
    // on the manager still existing when the second is up.
    engine::Ref<engine::GameObject> button = cntIncButton;
    EX_TimeManager::After(1.0f, [button] { show(button, true); });
}

// Without a game manager or a level end, a default RunResult is shown, so the labels are still
// overwritten and do not keep their authored text.
template <class T>
void UIManager<T>::showFinishResult() {
    const EX_GameManager* game = EX_GameManager::Instance();
    const LevelEnd* end = game ? game->levelEnd.get() : nullptr;
    const LevelEnd::RunResult result = end ? end->Result() : LevelEnd::RunResult{};
    setText(levelDistanceText, wholeUnits(result.distance));
    setText(levelWallsText, std::to_string(result.wallsBroken));
    setText(levelBestText, wholeUnits(result.best));
    show(newBestMark, result.newBest);
}

template <class T>
void UIManager<T>::ShowGameOverPanel() {
    show(playUi, false);
    show(gameOverPanel, true);
}

// Opens the revive offer and fills its bar from 0 to 1 over three seconds. If the countdown
// completes, the offer closes and the game-over panel opens; ReviveButton and SkipButton stop it
// earlier through its tween id.
template <class T>
void UIManager<T>::ShowRevivePanel() {
    // An earlier countdown may have left the bar partly or wholly filled.
    if (fillbar) fillbar->fillAmount = 0.0f;
    show(revivePanel, true);
    // The tween calls back over later frames, so the bar and this manager are captured as
    // references that are checked at each call.
    engine::Ref<engine::Image> bar = fillbar;
    engine::Ref<UIManager> self(this);
    engine::Tween countdown = engine::context::tweens().value(0.0f, 1.0f, 3.0f, [bar](float fill) {
        if (bar) bar->fillAmount = fill;
    });
    countdown.setId(kReviveTweenId).onComplete([self] {
        if (!self) return;
        self->HideRevivePanel();
        self->ShowGameOverPanel();
    });
}

template <class T>
void UIManager<T>::ShowReward() {
    // The kart is out of the picture on the reward screen, and so is its engine.
    if (auto* hum = engine::context::world().findObjectOfType<EngineHum>()) hum->setEnabled(false);
    // Undoes the last steps of ShowLevelCompletePanel before the reward appears: the button is
    // hidden and the upgrades slide out again.
    show(cntIncButton, false);
    if (Incrementals) {
        engine::context::tweens()
            .localMoveX(*Incrementals, offScreenToTheRight(*Incrementals), 0.2f)
            .setEase(engine::Ease::InBack);
    }
    show(reward, true);
    engine::Ref<engine::GameObject> button = nextLevelButton;
    // The next-level button follows a second after the reward itself.
    EX_TimeManager::After(1.0f, [button] { show(button, true); });
}

// Sets the bar to the share of the course covered: 50 of 200 gives 0.25. The value is not clamped
// here, and finish is a divisor, so it must not be zero.
template <class T>
void UIManager<T>::UpdateProgressBar(float player, float finish) {
    if (progressionSlider) progressionSlider->setValue(player / finish);
}

// Leaves the saved level as it is and only asks for the reload.
template <class T>
void UIManager<T>::NextLevelButton() {
    engine::context::requestSceneReload();
}

// The countdown has to be stopped as well as the panel hidden, or it would run out and bring up
// the game-over panel.
template <class T>
void UIManager<T>::ReviveButton() {
    engine::context::tweens().kill(kReviveTweenId);
    HideRevivePanel();
}

// After a win the saved level is stepped back by one before the reload, so a saved 4 becomes 3 and
// a saved 0 stays 0. In any other state the saved level is left alone.
template <class T>
void UIManager<T>::ReplayButton() {
    engine::Settings& saved = engine::context::settings();
    EX_GameManager* game = EX_GameManager::Instance();
    if (game && game->state == EX_GameManager::STATE::Win) {
        const int level = saved.getInt("level", 0) - 1;
        saved.setInt("level", level < 0 ? 0 : level);
    }
    engine::context::requestSceneReload();
}

// Sets game time to normal speed, whatever the scale was before, and hides the play control.
template <class T>
void UIManager<T>::PlayButton() {
    engine::context::time().setTimeScale(1.0f);
    show(playButton, false);
}

template <class T>
void UIManager<T>::HomeButton() {
    engine::context::requestSceneLoad(kHomeScene);
}

// Stops the countdown and then takes the same two steps as its completion, so skipping and running
// out of time end alike.
template <class T>
void UIManager<T>::SkipButton() {
    engine::context::tweens().kill(kReviveTweenId);
    HideRevivePanel();
    ShowGameOverPanel();
}

// The level is saved before the reload is requested, so the number is already in the settings when
// the scene loads again.
template <class T>
void UIManager<T>::reloadWithLevel(int level) {
    engine::context::settings().setInt("level", level);
    engine::context::requestSceneReload();
}

template <class T>
void UIManager<T>::PreviousLevelButtonForLevelDesign() {
    const EX_LevelManager* levels = EX_LevelManager::Instance();
    // There is no level before 0, so there the call neither saves nor reloads.
    if (!levels || levels->currentLevelNumber < 1) return;
    reloadWithLevel(levels->currentLevelNumber - 1);
}

template <class T>
void UIManager<T>::NextLevelButtonForLevelDesign() {
    if (const EX_LevelManager* levels = EX_LevelManager::Instance())
        reloadWithLevel(levels->currentLevelNumber + 1);
}

// Only saves the new value and gives the buzz; the caller must follow with SetHaptic or SetSound
// to apply it.
template <class T>
void UIManager<T>::flipSwitch(const char* key) {
    engine::Haptics& haptics = engine::context::haptics();
    if (switchIsOn(key)) {
        haptics.stop();
        engine::context::settings().setInt(key, 0);
        return;
    }
    engine::context::settings().setInt(key, 1);
    // Stopping comes before the new buzz, since the other order would cut off the confirmation
    // just started.
    haptics.stop();
    haptics.playConstant(0.25f, 0.22f, 0.2f);
}

template <class T>
void UIManager<T>::HapticButton() {
    // Switching haptics on confirms with a buzz, which the switch being off would swallow.
    if (!switchIsOn("HapticOn")) engine::context::haptics().setEnabled(true);
    flipSwitch("HapticOn");
    // Brings the shown look and the haptics state into line with the value just saved, which also
    // ends the early enabling above when the switch went off.
    SetHaptic();
}

// The confirmation is a buzz here too, not a sound, and this method leaves the haptics switch as
// it stands.
template <class T>
void UIManager<T>::SoundButton() {
    flipSwitch("SoundOn");
    SetSound();
}

// Reads the saved value afresh, so the same call serves at start-up and after a flip. SetSound
// works the same way for audio.
template <class T>
void UIManager<T>::SetHaptic() {
    const bool on = switchIsOn("HapticOn");
    showSwitchLook(HapticButtonUIs, on);
    engine::context::haptics().setEnabled(on);
}

template <class T>
void UIManager<T>::SetSound() {
    const bool on = switchIsOn("SoundOn");
    showSwitchLook(SoundButtonUIs, on);
    engine::context::audio().setEnabled(on);
}

template <class T>
void UIManager<T>::reflect(engine::FieldVisitor& v) {
    v.field("revivePanel", revivePanel);
    v.field("fillbar", fillbar);
    v.field("gameOverPanel", gameOverPanel);
    v.field("levelCompletePanel", levelCompletePanel);
    v.field("levelCollectedMoneyText", levelCollectedMoneyText);
    v.field("levelDistanceText", levelDistanceText);
    v.field("levelWallsText", levelWallsText);
    v.field("levelBestText", levelBestText);
    v.field("newBestMark", newBestMark);
    v.field("playButton", playButton);
    v.field("levelTxts", levelTxts);
    v.field("confetti", confetti);
    v.field("progressionSlider", progressionSlider);
    v.field("Incrementals", Incrementals);
    v.field("nextLevelButton", nextLevelButton);
    v.field("cntIncButton", cntIncButton);
    v.field("reward", reward);
    v.field("playUi", playUi);
    v.field("HapticButtonUIs", HapticButtonUIs);
    v.field("SoundButtonUIs", SoundButtonUIs);
}

// The generic layer serves the one concrete interface manager of the game.
template class UIManager<EX_UIManager>;

}  // namespace game
