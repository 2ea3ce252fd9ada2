#include "game/economy/SavedKeys.h"

namespace game {

namespace {

struct Key {
    std::string_view name;
    SavedKeys::Type type;
};

using enum SavedKeys::Type;

constexpr Key kKeys[] = {
    {"level", Int},
    {"levels", String},
    {"Currency", Float},
    {"HapticOn", Int},
    {"SoundOn", Int},
    {"CheatPanelOn", Int},
    {"CheatSpeedBtn", Int},
    {"ShowAds", Int},
    {"ShowRw", Int},
    {"CurrentKartXP", Float},
    {"HighScoreZ", Float},
    {"LevelEndWallHealths", String},
    {"FinishWallDistance", Float},
    {"EndCounter", Int},
    {"LockedGateMultiplier", Float},
    {"BaseDamage", Float},
    {"BaseRate", Float},
    {"GateMultiplier", Float},
    {"GateMaxEarn", Float},
};

// The keys of an upgrade: "Inc" + its ID + "Level" or "Cost".
constexpr std::string_view kUpgradePrefix = "Inc";
constexpr Key kUpgradeSuffixes[] = {{"Level", Int}, {"Cost", Float}};

}  // namespace

std::optional<SavedKeys::Type> SavedKeys::typeOf(std::string_view key) {
    for (const Key& known : kKeys) {
        if (known.name == key) return known.type;
    }
    if (!key.starts_with(kUpgradePrefix)) return std::nullopt;
    for (const Key& suffix : kUpgradeSuffixes) {
        if (key.size() > kUpgradePrefix.size() + suffix.name.size() && key.ends_with(suffix.name)) {
            return suffix.type;
        }
    }
    return std::nullopt;
}

const char* SavedKeys::nameOf(Type type) {
    switch (type) {
        case Int:
            return "int";
        case Float:
            return "float";
        case String:
            return "string";
    }
    return "string";
}

}  // namespace game
