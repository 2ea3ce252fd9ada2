/*
 * Answers each request for a tunable from the saved settings at the moment of the call, with the
 * field's value as fallback when the key is not stored. No copy is kept here, so a setting changed
 * during play counts from the next call.
 */
#include "game/economy/DPManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/store/Settings.h"

namespace game {

namespace {
engine::Settings& saved() {
    return engine::context::settings();
}
}  // namespace

float DPManager::baseDamage() const {
    return saved().getFloat("BaseDamage", BaseDamage);
}
float DPManager::baseRate() const {
    // The key is BaseRate although the field is BaseFireRate; renaming the key would orphan values
    // already saved.
    return saved().getFloat("BaseRate", BaseFireRate);
}
float DPManager::lockedGateMultiplier() const {
    return saved().getFloat("LockedGateMultiplier", LockedGateMultiplier);
}
float DPManager::gateMultiplier() const {
    return saved().getFloat("GateMultiplier", GateEarnMultiplier);
}
float DPManager::gateMaxEarn() const {
    return saved().getFloat("GateMaxEarn", GateMaxEarn);
}
float DPManager::finishWallDistance() const {
    return saved().getFloat("FinishWallDistance", FinishWallDistance);
}
std::string DPManager::levels() const {
    return saved().getString("levels", Levels);
}
std::string DPManager::levelEndWallHealths() const {
    return saved().getString("LevelEndWallHealths", LevelEndWallHealths);
}
int DPManager::showAds() const {
    // CheatManager::ShowAds writes this key, so its toggle shows up here.
    return saved().getInt("ShowAds", ShowAds);
}

// BaseRange and noThanksTimer have no accessor in this class, unlike the other fields.
void DPManager::reflect(engine::FieldVisitor& v) {
    v.field("BaseDamage", BaseDamage);
    v.field("BaseFireRate", BaseFireRate);
    v.field("BaseRange", BaseRange);
    v.field("LockedGateMultiplier", LockedGateMultiplier);
    v.field("GateEarnMultiplier", GateEarnMultiplier);
    v.field("GateMaxEarn", GateMaxEarn);
    v.field("FinishWallDistance", FinishWallDistance);
    v.field("Levels", Levels);
    v.field("LevelEndWallHealths", LevelEndWallHealths);
    v.field("noThanksTimer", noThanksTimer);
    v.field("ShowAds", ShowAds);
}

}  // namespace game
