#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageable.h"
#include "game/core/IInteractable.h"

namespace engine {
class Label;
class MeshRenderer;
}  // namespace engine

namespace game {

class FillBar;

// A stat gate across a lane: shots change its number, and the kart that drives through it takes
// the number as a damage or fire-rate bonus for the run while the whole row sinks. A limited gate
// moves by a fixed step per hit; a locked gate must be shot open first.
class GateBehaviour : public engine::Behaviour, public IInteractable, public IDamageable {
public:
    enum class GateTypes : std::int32_t { Rate = 0, Damage = 1 };
    static constexpr std::array<const char*, 2> kGateTypeNames{"Rate", "Damage"};

    static constexpr float kSunkenHeight = -5.0f;
    static constexpr float kSinkSeconds = 0.35f;
    static constexpr float kPulse = 0.075f;
    static constexpr float kPulseSeconds = 0.075f;
    // A limited gate shows its number smaller, to leave room for its step.
    static constexpr float kLimitedValueFontScale = 0.75f;
    static constexpr float kLockLimit = 2147483648.0f;

    std::vector<engine::Ref<GateBehaviour>> NeighbourGates;
    float LimitValue = 0;
    engine::Ref<engine::GameObject> LimitHolder;
    engine::Ref<engine::Label> LimitText;
    float _lockedGateValue = 0;
    GateTypes _gateType = GateTypes::Rate;
    float _gateValue = 0;

    float LockedGateValue() const { return _lockedGateValue; }
    // Stores the remaining lock and shows it; a lock of exactly 0 opens the gate.
    void SetLockedGateValue(float v);
    float GateValue() const { return _gateValue; }
    // Stores the number, shows it and gives the gate the look of its sign.
    void SetGateValue(float v);

    void Start() override;
    void SetGate();
    void SetLockedSlider();
    void UnlockGate();
    void SetGateMaterial();
    void SetGateCanvas();
    // Sinks the gate and takes away its contact volume.
    void CloseGate();
    void Interact() override;
    void Hit(float DMG, OrbTypes orbType) override;

    void reflect(engine::FieldVisitor& v) override;

private:
    // 0 for a negative number, 1 for zero or more: the index into the two-entry looks.
    std::size_t signIndex() const { return _gateValue < 0 ? 0 : 1; }
    engine::Color stepColor() const;
    void showStep();
    void giveBonus();
    void paint(const engine::Ref<engine::GameObject>& part, const engine::Color& color) const;
    const engine::Color* look(const std::vector<engine::Color>& looks, const char* list) const;

    engine::Ref<engine::GameObject> GateHolder;
    engine::Ref<engine::GameObject> Gate;
    engine::Ref<engine::GameObject> GateObject;
    engine::Ref<engine::GameObject> LimitedObject;
    bool isLimitedGate = false;
    bool isLockedGate = false;
    engine::Ref<engine::GameObject> LockedGateCanvas;
    engine::Ref<FillBar> LockedGateSlider;
    float _lockedGateMaxValue = 0;
    engine::Color LockedGateMaterial{0.45f, 0.45f, 0.5f, 1.0f};
    engine::Color LockedLimitedGateMaterial{0.35f, 0.35f, 0.4f, 1.0f};
    engine::Ref<engine::GameObject> GateCanvas;
    engine::Ref<engine::MeshRenderer> GateBG;
    engine::Ref<engine::Label> GateTitleText;
    engine::Ref<engine::Label> GateValueText;
    // Looks by sign index; the engine's meshes take a flat colour where a material would go.
    std::vector<engine::Color> GateMaterials;
    std::vector<engine::Color> LimitedMaterials;
    std::vector<engine::Color> GateColors;
    // The number's authored size, before a limited gate shrinks it.
    float valueFontSize_ = 0;
};

}  // namespace game
