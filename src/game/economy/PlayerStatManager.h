#pragma once

#include <string_view>

#include "engine/core/Curve.h"
#include "game/core/Singleton.h"

namespace game {

// Turns upgrade levels and this run's gate bonuses into the kart's damage bonus and fire rate.
// Every stat is computed at the moment it is read, so purchases, gate passes and changed design
// parameters show at once.
class PlayerStatManager : public Singleton<PlayerStatManager> {
public:
    engine::Curve DamageCurve;
    float GateDamageValue = 0;
    engine::Curve FireRateCurve;
    float GateFireRateValue = 0;

    float DamageIncValue() const;
    float FireRateIncValue() const;
    float PlayerDamage() const;
    float KartDamage() const;
    float PlayerFireRate() const;
    float BulletRate() const;

    void SetGateValue(std::string_view StatID, float GateValue);

    void reflect(engine::FieldVisitor& v) override;

private:
    static float upgradePoints(std::string_view id);
};

}  // namespace game
