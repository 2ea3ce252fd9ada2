/*
 * Turns taps on two hidden zones into a developer panel and carries out what the panel's buttons
 * ask. Awake connects the buttons to member handlers; a zone press then runs through addTap to
 * CheckCheat, which opens the panel on a match. Whether the panel is open, the speed button shown
 * and ads on is kept in the saved settings, and Start rebuilds the screen from them. Level changes
 * go out through levelSteps, and steps left empty are skipped.
 */
#include "game/economy/CheatManager.h"

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/store/Settings.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"

namespace game {

namespace {

constexpr float kAddedMoney = 100000.0f;
const engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

void clearImage(engine::GameObject* object) {
    engine::Image* image = object ? object->getComponent<engine::Image>() : nullptr;
    if (image) image->color = kClear;
}

engine::Settings& saved() {
    return engine::context::settings();
}

void take(const std::function<void()>& step) {
    // Calling an empty std::function throws, so a step that was not handed over is passed by.
    if (step) step();
}

}  // namespace

void CheatManager::Awake() {
    bind(Buttons, "CheatLeft", &CheatManager::AddLeft);
    bind(Buttons, "CheatRight", &CheatManager::AddRight);
    bind(CheatPanel, "CheatClose", &CheatManager::CloseCheatPanel);
    bind(CheatPanel, "CheatAddMoney", &CheatManager::AddMoney);
    bind(CheatPanel, "CheatNext", &CheatManager::NextLevel);
    bind(CheatPanel, "CheatPrev", &CheatManager::PrevLevel);
    bind(CheatPanel, "CheatReset", &CheatManager::ResetGame);
    bind(SpeedONOFFButton, &CheatManager::ShowSpeedButton);
    bind(AdsONOFFButton, &CheatManager::ShowAds);
    bind(SpeedButton, &CheatManager::SetSpeedMode);
}

void CheatManager::bind(const engine::Ref<engine::GameObject>& parent, const char* name,
                        Handler handler) {
    // A missing parent is passed over in silence, while a parent without the named child logs a
    // warning; neither stops the other buttons from being bound.
    engine::Transform* child = parent ? parent->transform().find(name) : nullptr;
    if (!child) {
        if (parent) engine::Log::warning(std::string("Cheat panel has no button '") + name + "'");
        return;
    }
    bind(engine::Ref<engine::GameObject>(&child->gameObject()), handler);
}

void CheatManager::bind(const engine::Ref<engine::GameObject>& object, Handler handler) {
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) return;
    const engine::Ref<CheatManager> self(this);
    button->addListener([self, handler] {
        if (CheatManager* cheats = self.get()) (cheats->*handler)();
    });
}

void CheatManager::Start() {
    // Reopening through OpenCheatPanel also stops time again, which showing the panel alone would
    // not do.
    if (saved().getInt("CheatPanelOn", 0) == 1) OpenCheatPanel();
    hideSpeedButtonPicture();
    setSpeedButtonShown(saved().getInt("CheatSpeedBtn", 0) != 0);
    setFirstLabel(AdsONOFFButton, showAdsSetting() != 0 ? "ADS: ON" : "ADS: OFF");
    if (Buttons) {
        std::vector<engine::Image*> zones;
        Buttons->getComponentsInChildren(zones, true);
        for (engine::Image* zone : zones) zone->color = kClear;
    }
}

void CheatManager::Update() {
    const engine::Input& input = engine::context::input();
    // The c key that opens the panel is read by the interface with its other shortcuts.
    if (input.keyDown(engine::Key::Z)) SetSpeedMode();
}

void CheatManager::addTap(const char* side) {
    CurrentCheatText.emplace_back(side);
    // Keeps the last six taps: after L R L R L R, a further L leaves R L R L R L.
    if (CurrentCheatText.size() > kRememberedTaps) CurrentCheatText.erase(CurrentCheatText.begin());
    CheckCheat();
}

void CheatManager::CheckCheat() {
    std::string taps;
    for (const std::string& tap : CurrentCheatText) taps += tap;
    // The whole list is compared, not its tail, so a six-letter code matches whatever was tapped
    // before it.
    if (taps == PanelCode) OpenCheatPanel();
}

void CheatManager::OpenCheatPanel() {
    if (CheatPanel) CheatPanel->setActive(true);
    saved().setInt("CheatPanelOn", 1);
    engine::context::time().setTimeScale(0.0f);
}

void CheatManager::CloseCheatPanel() {
    if (CheatPanel) CheatPanel->setActive(false);
    saved().setInt("CheatPanelOn", 0);
    // Time goes back to 1, not to the scale it had before the panel opened.
    engine::context::time().setTimeScale(1.0f);
}

void CheatManager::CloseCheatButtons() {
    if (Buttons) Buttons->setActive(false);
    hideSpeedButtonPicture();
}

void CheatManager::AddMoney() {
    // The amount passes through the income multiplier: at 1.5 the saved money grows by 150000.
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance())
        currency->EarnMoney(kAddedMoney, 1.0f);
}

void CheatManager::NextLevel() {
    take(levelSteps.next);
}

void CheatManager::PrevLevel() {
    take(levelSteps.previous);
}

void CheatManager::ResetGame() {
    // The replay may save the level: it lands with the wipe, never without it.
    const engine::Settings::Group resetGroup(saved());
    saved().deleteAll();
    take(levelSteps.replay);
}

void CheatManager::ShowSpeedButton() {
    const bool wasShown = saved().getInt("CheatSpeedBtn", 0) != 0;
    saved().setInt("CheatSpeedBtn", wasShown ? 0 : 1);
    setSpeedButtonShown(!wasShown);
}

void CheatManager::ShowAds() {
    const engine::Settings::Group adsGroup(saved());
    const bool on = showAdsSetting() != 0;
    // With nothing saved and a design default of 1, the first press stores 0 and the caption turns
    // to ADS: OFF.
    saved().setInt("ShowAds", on ? 0 : 1);
    setFirstLabel(AdsONOFFButton, on ? "ADS: OFF" : "ADS: ON");
    // The replay comes last, so the new setting is already written when the level is played again.
    take(levelSteps.replay);
}

void CheatManager::setSpeedButtonShown(bool shown) {
    if (SpeedButton) SpeedButton->setActive(shown);
    setFirstLabel(SpeedONOFFButton, shown ? "Speed: ON" : "Speed: OFF");
}

// The speed-mode button works but is never seen.
void CheatManager::hideSpeedButtonPicture() {
    if (!SpeedButton) return;
    clearImage(SpeedButton.get());
    // The first child may carry a picture of its own, and a button without children is allowed
    // for.
    engine::Transform* first = SpeedButton->transform().child(0);
    clearImage(first ? &first->gameObject() : nullptr);
}

void CheatManager::setFirstLabel(const engine::Ref<engine::GameObject>& object, const char* text) {
    engine::Label* label = object ? object->getComponentInChildren<engine::Label>(true) : nullptr;
    if (label) label->text = text;
}

int CheatManager::showAdsSetting() {
    const DPManager* design = DPManager::Instance();
    // The saved choice wins, then the design default, then 1 when there is no DPManager;
    // DPManager::showAds reads the same key.
    return saved().getInt("ShowAds", design ? design->ShowAds : 1);
}

// levelSteps is absent from these fields because the interface hands it over at run time.
void CheatManager::reflect(engine::FieldVisitor& v) {
    v.field("CurrentCheatText", CurrentCheatText);
    v.field("PanelCode", PanelCode);
    v.field("CheatPanel", CheatPanel);
    v.field("Buttons", Buttons);
    v.field("SpeedONOFFButton", SpeedONOFFButton);
    v.field("AdsONOFFButton", AdsONOFFButton);
    v.field("SpeedButton", SpeedButton);
    v.field("speedMode", speedMode);
}

}  // namespace game
