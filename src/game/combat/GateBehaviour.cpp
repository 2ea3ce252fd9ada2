/*
 * Keeps a gate's number, lock and look in step. Start runs SetGate, which brings up either the
 * lock or the number; from then on Hit lowers the lock or moves the number through the two
 * setters, and each setter refreshes the display. When the lock reaches zero, UnlockGate turns the
 * same gate over to its number. Interact hands the number to PlayerStatManager unless the gate is
 * still locked, then closes the gate and its neighbours. isLockedGate picks the path in Hit,
 * Interact and SetGateMaterial, so it has to be up to date before they run.
 */
#include "game/combat/GateBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/combat/FillBar.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

const engine::Color kGainColor{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kLossColor{1.0f, 0.0f, 0.0f, 1.0f};
// 78/255: the light red of a step that lowers the number.
constexpr float kLoweringStepShade = 0.30588236f;

// A part that is unset or gone is skipped, so a gate works without its optional parts.
void show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.get()) object->setActive(shown);
}

void write(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.get()) l->text = std::move(text);
}

// The whole part of the number, kept inside the range an int can show; not a number shows 0.
std::string wholeNumberText(float v) {
    if (std::isnan(v)) return "0";
    constexpr double kMax = std::numeric_limits<int>::max();
    // Works in double because a float cannot hold the largest int exactly, and casting a value
    // beyond it would be undefined. Truncation goes toward zero: 7.9 shows 7 and -7.9 shows -7.
    const double whole = std::clamp(std::trunc(static_cast<double>(v)), -kMax, kMax);
    return std::to_string(static_cast<int>(whole));
}

}  // namespace

void GateBehaviour::SetLockedGateValue(float v) {
    _lockedGateValue = v;
    SetLockedSlider();
    // The exact comparison works for hits because the clamp in Hit yields exactly 0 once the
    // damage reaches the remaining lock.
    if (v == 0.0f) UnlockGate();
}

void GateBehaviour::SetGateValue(float v) {
    write(GateValueText, isLimitedGate ? engine::NumberFormat::general(v) : wholeNumberText(v));
    // Stored before SetGateMaterial, which picks the colours by the sign of _gateValue; the other
    // way round the gate would wear the look of its previous number.
    _gateValue = v;
    SetGateMaterial();
}

void GateBehaviour::Start() {
    SetGate();
}

void GateBehaviour::SetGate() {
    // Read before showStep shrinks the label, since showStep works from this size.
    if (const engine::Label* value = GateValueText.get()) valueFontSize_ = value->fontSize;
    show(GateHolder, false);
    show(Gate, true);
    if (isLockedGate) {
        const DPManager* parameters = DPManager::Instance();
        // Scales the stored lock in place, so another call would scale it again. A lock of 10 with
        // a multiplier of 1.5 becomes 15, both as the maximum and as what remains, and the bar
        // starts full.
        const float lock =
            _lockedGateValue * (parameters ? parameters->lockedGateMultiplier() : 1.0f);
        _lockedGateMaxValue = lock;
        _lockedGateValue = lock;
        SetLockedSlider();
        SetGateMaterial();
        show(LockedGateCanvas, true);
        // A gate marked as locked but with nothing left to shoot opens at once, as no hit is
        // needed to bring it to 0.
        if (lock == 0.0f) UnlockGate();
        return;
    }
    SetGateValue(_gateValue);
    show(GateCanvas, true);
    if (isLimitedGate) showStep();
    SetGateCanvas();
}

void GateBehaviour::SetLockedSlider() {
    FillBar* bar = LockedGateSlider.get();
    if (!bar) return;
    // A maximum of zero shows an empty bar instead of dividing by zero.
    bar->setFillAmount(_lockedGateMaxValue > 0 ? _lockedGateValue / _lockedGateMaxValue : 0.0f);
}

void GateBehaviour::UnlockGate() {
    // Cleared first: SetGateValue repaints through SetGateMaterial, which would otherwise paint
    // the locked colours again.
    isLockedGate = false;
    SetGateValue(_gateValue);
    show(LockedGateCanvas, false);
    show(GateCanvas, true);
    SetGateCanvas();
    if (isLimitedGate) showStep();
}

void GateBehaviour::showStep() {
    show(LimitHolder, true);
    if (engine::Label* step = LimitText.get()) {
        step->gameObject().setActive(true);
        step->text = (LimitValue > 0 ? "+" : "") + engine::NumberFormat::general(LimitValue);
        step->color = stepColor();
    }
    // Computed from the saved size and not from the current one, so repeated calls do not shrink
    // the number further: 40 gives 30 each time.
    if (engine::Label* value = GateValueText.get())
        value->fontSize = valueFontSize_ * kLimitedValueFontScale;
}

engine::Color GateBehaviour::stepColor() const {
    // Green and blue share one shade: a positive step is white, a zero or negative one light red.
    const float shade = LimitValue > 0 ? 1.0f : kLoweringStepShade;
    return {1.0f, shade, shade, 1.0f};
}

void GateBehaviour::SetGateMaterial() {
    // A locked gate has one look whatever the sign of its number, and its background keeps its
    // colour until the gate opens.
    if (isLockedGate) {
        paint(GateObject, LockedGateMaterial);
        if (isLimitedGate) paint(LimitedObject, LockedLimitedGateMaterial);
    } else {
        if (const engine::Color* panel = look(GateMaterials, "GateMaterials"))
            paint(GateObject, *panel);
        if (isLimitedGate) {
            if (const engine::Color* part = look(LimitedMaterials, "LimitedMaterials"))
                paint(LimitedObject, *part);
        }
        if (const engine::Color* background = look(GateColors, "GateColors")) {
            if (engine::MeshRenderer* bg = GateBG.get()) bg->color = *background;
        }
    }
    if (isLimitedGate) {
        if (engine::Label* step = LimitText.get()) step->color = stepColor();
    }
}

const engine::Color* GateBehaviour::look(const std::vector<engine::Color>& looks,
                                         const char* list) const {
    const std::size_t i = signIndex();
    // A list too short for the current sign gives null and a warning, and the caller then leaves
    // that part's colour as it was.
    if (i < looks.size()) return &looks[i];
    engine::Log::warning("GateBehaviour on '" + gameObject().name() + "': " + list +
                         " needs two entries");
    return nullptr;
}

void GateBehaviour::paint(const engine::Ref<engine::GameObject>& part,
                          const engine::Color& color) const {
    engine::GameObject* object = part.get();
    engine::MeshRenderer* renderer =
        object ? object->getComponent<engine::MeshRenderer>() : nullptr;
    if (renderer) renderer->color = color;
}

void GateBehaviour::SetGateCanvas() {
    engine::Label* title = GateTitleText.get();
    if (!title) return;
    if (_gateType == GateTypes::Damage) title->text = "DAMAGE";
    if (_gateType == GateTypes::Rate) title->text = "FIRE RATE";
}

void GateBehaviour::CloseGate() {
    engine::context::tweens().moveY(gameObject(), kSunkenHeight, kSinkSeconds);
    // The volume goes at once while the sinking takes kSinkSeconds, so the gate is out of contact
    // before it is out of sight.
    if (auto* volume = getComponent<engine::Collider>()) volume->setEnabled(false);
}

void GateBehaviour::Interact() {
    // A gate that is still locked pays nothing, yet it and its row close all the same.
    if (!isLockedGate) giveBonus();
    CloseGate();
    for (const engine::Ref<GateBehaviour>& neighbour : NeighbourGates) {
        // Neighbours are closed, not interacted with, so one row pays a single bonus and gates
        // that list each other do not call back and forth.
        if (GateBehaviour* gate = neighbour.get()) gate->CloseGate();
    }
}

void GateBehaviour::giveBonus() {
    const bool damage = _gateType == GateTypes::Damage;
    if (!damage && _gateType != GateTypes::Rate) return;
    PlayerStatManager* stats = PlayerStatManager::Instance();
    if (!stats) return;
    const std::string_view stat = damage ? "Damage" : "Rate";
    // The bonus and the trace come before the kart is looked up; without a kart only the floating
    // text is lost.
    stats->SetGateValue(stat, _gateValue);
    engine::Trace::emit("gate", {{"type", stat}, {"value", _gateValue}});
    // Zero counts as a gain and shows the green text, matching signIndex, which groups zero with
    // the positive numbers.
    const bool loss = _gateValue < 0;
    const EX_GameManager* game = EX_GameManager::Instance();
    if (PlayerController* kart = game ? game->player.get() : nullptr) {
        const char* text =
            damage ? (loss ? "-DAMAGE" : "+DAMAGE") : (loss ? "-FIRE RATE" : "+FIRE RATE");
        kart->SpawnText(text, loss ? kLossColor : kGainColor);
    }
}

void GateBehaviour::Hit(float DMG, OrbTypes) {
    if (isLockedGate) {
        // Damage beyond the remaining lock is dropped: a lock of 3 hit for 5 stops at 0 and opens,
        // and the number does not move on that hit.
        SetLockedGateValue(std::clamp(_lockedGateValue - DMG, 0.0f, kLockLimit));
    } else {
        // A limited gate ignores the strength of the shot: at 4 with a step of -2, any hit gives
        // 2.
        SetGateValue(_gateValue + (isLimitedGate ? LimitValue : DMG));
    }
    engine::TweenEngine& tweens = engine::context::tweens();
    // Finishes a pulse still running before the relative one starts; otherwise quick hits would
    // start from a half-grown scale and the gate would drift in size. The two yoyo loops grow it
    // and bring it back.
    tweens.complete(gameObject());
    tweens.scale(gameObject(), kPulse, kPulseSeconds)
        .setRelative()
        .setLoops(2, engine::LoopType::Yoyo);
}

// _lockedGateMaxValue and valueFontSize_ are left out because SetGate derives them when the gate
// starts.
void GateBehaviour::reflect(engine::FieldVisitor& v) {
    v.field("GateHolder", GateHolder);
    v.field("Gate", Gate);
    v.field("GateObject", GateObject);
    v.field("LimitedObject", LimitedObject);
    v.field("NeighbourGates", NeighbourGates);
    v.field("isLimitedGate", isLimitedGate);
    v.field("LimitValue", LimitValue);
    v.field("LimitHolder", LimitHolder);
    v.field("LimitText", LimitText);
    v.field("isLockedGate", isLockedGate);
    v.field("_lockedGateValue", _lockedGateValue);
    v.field("LockedGateCanvas", LockedGateCanvas);
    v.field("LockedGateSlider", LockedGateSlider);
    v.field("LockedGateMaterial", LockedGateMaterial);
    v.field("LockedLimitedGateMaterial", LockedLimitedGateMaterial);
    v.enumField("_gateType", _gateType, kGateTypeNames);
    v.field("_gateValue", _gateValue);
    v.field("GateCanvas", GateCanvas);
    v.field("GateBG", GateBG);
    v.field("GateTitleText", GateTitleText);
    v.field("GateValueText", GateValueText);
    v.field("GateMaterials", GateMaterials);
    v.field("LimitedMaterials", LimitedMaterials);
    v.field("GateColors", GateColors);
}

}  // namespace game
