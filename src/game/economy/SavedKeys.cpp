/*
 * Answers which type a saved key is read as, from a table of fixed keys and a naming pattern for
 * the upgrade keys. typeOf searches the table first and tries the pattern only when no name
 * matches exactly. begin and end expose the fixed table alone, so a loop over it does not meet the
 * upgrade keys.
 */
#include "game/economy/SavedKeys.h"

#include <iterator>

namespace game {

namespace {

using Key = SavedKeys::Key;
using enum SavedKeys::Type;

constexpr std::string_view kDesign = "nobody";

constexpr Key kKeys[] = {
    {"level", Int, "a won run, replay, the level keys and the cheat panel"},
    {"levels", String, kDesign},
    {"Currency", Float, "money credited after a win, purchases, the cheat panel"},
    {"HapticOn", Int, "the haptics switch"},
    {"SoundOn", Int, "the sound switch"},
    {"CheatPanelOn", Int, "the cheat panel"},
    {"CheatSpeedBtn", Int, "the cheat panel"},
    {"ShowAds", Int, "the cheat panel"},
    {"ShowRw", Int, kDesign},
    {"CurrentKartXP", Float, "the kart upgrade in the shop"},
    {"HighScoreZ", Float, "the end of a run on the finish road"},
    {"LevelEndWallHealths", String, kDesign},
    {"FinishWallDistance", Float, kDesign},
    {"EndCounter", Int, kDesign},
    {"LockedGateMultiplier", Float, kDesign},
    {"BaseDamage", Float, kDesign},
    {"BaseRate", Float, kDesign},
    {"GateMultiplier", Float, kDesign},
    {"GateMaxEarn", Float, kDesign},
};

// The keys of an upgrade: "Inc" + its ID + "Level" or "Cost".
constexpr std::string_view kUpgradePrefix = "Inc";
constexpr Key kUpgradeSuffixes[] = {{"Level", Int, "the shop"}, {"Cost", Float, "the shop"}};

}  // namespace

std::optional<SavedKeys::Type> SavedKeys::typeOf(std::string_view key) {
    for (const Key& known : kKeys) {
        if (known.name == key) return known.type;
    }
    if (!key.starts_with(kUpgradePrefix)) return std::nullopt;
    for (const Key& suffix : kUpgradeSuffixes) {
        // The strict comparison demands at least one character of ID between prefix and suffix:
        // "IncLevel" has 8 characters, no more than 3 + 5, and is rejected, while "IncRateLevel"
        // passes as an int.
        if (key.size() > kUpgradePrefix.size() + suffix.name.size() && key.ends_with(suffix.name)) {
            return suffix.type;
        }
    }
    return std::nullopt;
}

const SavedKeys::Key* SavedKeys::begin() {
    return std::begin(kKeys);
}

const SavedKeys::Key* SavedKeys::end() {
    return std::end(kKeys);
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
    // Reached only by a value outside the enumeration; it gives the function a result on every
    // path.
    return "string";
}

}  // namespace game
