#pragma once

#include <string>

#include "game/core/Singleton.h"

namespace game {

// Design parameters: tunables whose defaults are these fields, each overridable by a saved
// setting of its own key. Readers go through the accessors, at the moment of use.
class DPManager : public Singleton<DPManager> {
public:
    float BaseDamage = 0;
    float BaseFireRate = 1;
    float BaseRange = 1;
    float LockedGateMultiplier = 1;
    float GateEarnMultiplier = 1;
    float GateMaxEarn = 200;
    float FinishWallDistance = 30;
    std::string Levels = "1,2,3,4,5";
    std::string LevelEndWallHealths = "4,15,30,60,100,180,320,550,900,1500,2500,5000";
    int noThanksTimer = 1;
    int ShowAds = 1;

    float baseDamage() const;
    float baseRate() const;
    float lockedGateMultiplier() const;
    float gateMultiplier() const;
    float gateMaxEarn() const;
    float finishWallDistance() const;
    std::string levels() const;
    std::string levelEndWallHealths() const;
    int showAds() const;

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
