#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// The hidden developer panel: opened by tapping two invisible zones in the authored order (or the
// c key), it adds money, moves between levels, wipes all progress and shows a speed-mode button.
// While it is open the game stands still, and it stays open across scene loads until closed.
class CheatManager : public Singleton<CheatManager> {
public:
    // The last taps, "L" or "R", oldest first.
    std::vector<std::string> CurrentCheatText;
    // The taps that open the panel, as the letters L and R.
    std::string PanelCode;
    engine::Ref<engine::GameObject> CheatPanel;
    // The invisible tap zones "CheatLeft" and "CheatRight".
    engine::Ref<engine::GameObject> Buttons;
    engine::Ref<engine::GameObject> SpeedONOFFButton;
    engine::Ref<engine::GameObject> AdsONOFFButton;
    engine::Ref<engine::GameObject> SpeedButton;
    // Developer speed mode: the kart drives faster.
    bool speedMode = false;

    // What the panel's level buttons ask of the interface, which hands them over as it starts;
    // without an interface they do nothing.
    struct LevelSteps {
        std::function<void()> next;
        std::function<void()> previous;
        std::function<void()> replay;
    };
    LevelSteps levelSteps;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddLeft() { addTap("L"); }
    void AddRight() { addTap("R"); }
    void CheckCheat();
    void OpenCheatPanel();
    void CloseCheatPanel();
    // Removes the tap zones for the run.
    void CloseCheatButtons();
    void AddMoney();
    void NextLevel();
    void PrevLevel();
    void ResetGame();
    void ShowSpeedButton();
    void SetSpeedMode() { speedMode = !speedMode; }
    void ShowAds();

    void reflect(engine::FieldVisitor& v) override;

private:
    using Handler = void (CheatManager::*)();

    static constexpr std::size_t kRememberedTaps = 6;

    void addTap(const char* side);
    void bind(const engine::Ref<engine::GameObject>& parent, const char* name, Handler handler);
    void bind(const engine::Ref<engine::GameObject>& object, Handler handler);
    void setSpeedButtonShown(bool shown);
    void hideSpeedButtonPicture();
    static void setFirstLabel(const engine::Ref<engine::GameObject>& object, const char* text);
    static int showAdsSetting();
};

}  // namespace game
