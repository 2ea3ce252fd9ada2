#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/Slider.h"
#include "game/core/Singleton.h"

namespace game {

// The generic interface manager: level labels, the result panels with their buttons, the revive
// countdown, the haptics and sound switches, the run's progress bar and the developer keys.
template <class T>
class UIManager : public Singleton<T> {
public:
    // Tween id of the revive countdown; no other tween of the game uses it.
    static constexpr int kReviveTweenId = 1;

    engine::Ref<engine::GameObject> revivePanel;
    engine::Ref<engine::Image> fillbar;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::Label> levelCollectedMoneyText;
    // What the finish road saw, on the level-complete panel: the distance driven on it, the walls
    // broken, the best distance and the mark shown when this run set it.
    engine::Ref<engine::Label> levelDistanceText;
    engine::Ref<engine::Label> levelWallsText;
    engine::Ref<engine::Label> levelBestText;
    engine::Ref<engine::GameObject> newBestMark;
    engine::Ref<engine::GameObject> playButton;
    std::vector<engine::Ref<engine::Label>> levelTxts;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::Slider> progressionSlider;
    engine::Ref<engine::GameObject> Incrementals;
    engine::Ref<engine::GameObject> nextLevelButton;
    engine::Ref<engine::GameObject> cntIncButton;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> playUi;
    // Index 0: the look while off; index 1: while on.
    std::vector<engine::Ref<engine::GameObject>> HapticButtonUIs;
    std::vector<engine::Ref<engine::GameObject>> SoundButtonUIs;

    void Start() override;
    void Update() override;

    // Every level label reads "RACE " and the 1-based level number.
    void SetLevelNumber();
    void ShowLevelCompletePanel(int value);
    void ConfettiEnable() { show(confetti, true); }
    void ShowGameOverPanel();
    void ShowRevivePanel();
    void HideRevivePanel() { show(revivePanel, false); }
    void ShowReward();
    void UpdateProgressBar(float player, float finish);

    virtual void NextLevelButton();
    virtual void ReviveButton();
    virtual void ReplayButton();
    virtual void PlayButton();
    void HomeButton();
    void SkipButton();
    void HapticButton();
    void SoundButton();
    void PreviousLevelButtonForLevelDesign();
    void NextLevelButtonForLevelDesign();
    void SetHaptic();
    void SetSound();

    void reflect(engine::FieldVisitor& v) override;

protected:
    static void show(const engine::Ref<engine::GameObject>& object, bool visible) {
        if (object) object->setActive(visible);
    }

private:
    void handLevelStepsToCheats();
    void readShortcuts();
    void showFinishResult();
    void followKart();
    // Flips a saved switch (1 on, 0 off), with a short buzz when it comes on.
    static void flipSwitch(const char* key);
    static void reloadWithLevel(int level);

    // The run's course on the road: from where the kart started to the finish line.
    float startZ_ = 0.0f;
    float finishZ_ = 0.0f;
    bool hasFinishLine_ = false;
};

}  // namespace game
