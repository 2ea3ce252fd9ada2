/*
 * Computes damage and fire rate from a base value, upgrade points and gate points. The two kinds
 * of points are added, limited to 0 to 2000 and put through the stat's curve, whose result goes on
 * top of the base. SetGateValue grows the gate totals, and the getters store no results of their
 * own.
 */
#include "game/economy/PlayerStatManager.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_IncrementalManager.h"

namespace game {

namespace {
constexpr float kStatCeiling = 2147483648.0f;  // 2^31

float clampTo(float x, float lo, float hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

// Without the design parameters (after the quit) the bases are those the parameters start from.
float baseDamage() {
    return DPManager::ValueOr(0.0f, [](const DPManager& dp) { return dp.baseDamage(); });
}

float baseRate() {
    return DPManager::ValueOr(1.0f, [](const DPManager& dp) { return dp.baseRate(); });
}
}  // namespace

float PlayerStatManager::upgradePoints(std::string_view id) {
    EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
    const Incremental* inc = upgrades ? upgrades->FindIncremental(id) : nullptr;
    if (!inc) return 0.0f;
    // Level 4 at 25 per level gives 100 points. Upgrades stop at 1500, which leaves gates at least
    // 500 of the 2000 points the curves are read up to.
    return clampTo(inc->IncreaseAmount * static_cast<float>(inc->level), 0.0f, 1500.0f);
}

float PlayerStatManager::DamageIncValue() const {
    return upgradePoints("KartUp");
}

float PlayerStatManager::FireRateIncValue() const {
    return upgradePoints("Rate");
}

float PlayerStatManager::PlayerDamage() const {
    const float points = clampTo(DamageIncValue() + GateDamageValue, 0.0f, 2000.0f);
    // Only the curve's part is cut to a whole number: 3.9 adds 3, while a fraction in the base
    // stays.
    return baseDamage() + std::trunc(DamageCurve.evaluate(points));
}

float PlayerStatManager::KartDamage() const {
    return clampTo(PlayerDamage(), baseDamage(), kStatCeiling);
}

float PlayerStatManager::PlayerFireRate() const {
    const float points = clampTo(FireRateIncValue() + GateFireRateValue, 0.0f, 2000.0f);
    return baseRate() + FireRateCurve.evaluate(points);
}

float PlayerStatManager::BulletRate() const {
    return clampTo(PlayerFireRate(), baseRate(), kStatCeiling);
}

void PlayerStatManager::SetGateValue(std::string_view StatID, float GateValue) {
    const DPManager* dp = DPManager::Instance();
    // The limit holds for one gate, not for the total: with multiplier 2 and limit 50, a gate of
    // 30 earns 50. A negative product earns 0, so a gate never lowers a stat.
    const float gain = clampTo(dp->gateMultiplier() * GateValue, 0.0f, dp->gateMaxEarn());
    if (StatID == "Damage") {
        GateDamageValue += gain;
    } else if (StatID == "Rate") {
        GateFireRateValue += gain;
    }
}

void PlayerStatManager::reflect(engine::FieldVisitor& v) {
    v.field("DamageCurve", DamageCurve);
    v.field("GateDamageValue", GateDamageValue);
    v.field("FireRateCurve", FireRateCurve);
    v.field("GateFireRateValue", GateFireRateValue);
}

}  // namespace game
