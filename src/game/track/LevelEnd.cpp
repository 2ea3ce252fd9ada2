/*
 * Lays the finish road under this object at start-up and keeps the record of the best distance.
 * The saved text is parsed into one health per row, and each row becomes a road piece placed at
 * the running position in RoadSpawnZ, so the pieces have to be laid in order. When no road can be
 * laid, RoadlessEnd is switched on instead. The best distance lives in the HighScoreZ setting,
 * which both the run's result and the flag read.
 */
#include "game/track/LevelEnd.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/DPManager.h"
#include "game/track/FinWall.h"

namespace game {

namespace {

constexpr float kLeadInZ = 5.0f;
constexpr float kRoadWidth = 12.0f;
constexpr float kLeadInLength = 10.0f;
constexpr float kFlagDepth = -3.0f;
// Eight times the shipped road, which is longer than any run reaches.
constexpr std::size_t kMostWallRows = 100;

engine::Settings& saved() {
    return engine::context::settings();
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole 32-bit number with an optional sign, or nothing.
std::optional<int> parseWholeNumber(std::string_view entry) {
    // from_chars takes a minus sign but no plus, so the plus is removed here. Without the second
    // test "+-5" would pass as -5.
    if (!entry.empty() && entry.front() == '+') {
        entry.remove_prefix(1);
        if (!entry.empty() && entry.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // Text left over, as in "12a", is refused just like a number too large for an int.
    if (error != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<int>> LevelEnd::ParseWallHealths(std::string_view text,
                                                           std::string& bad) {
    std::vector<int> healths;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view raw = text.substr(0, comma);
        // The text after the last comma is empty and ends the loop, so "4,15," gives two rows.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Only an entry with no characters at all is skipped. One made of spaces, as in "4, ,15",
        // is trimmed to nothing, fails to parse and makes the whole list malformed.
        if (raw.empty()) continue;
        const std::optional<int> health = parseWholeNumber(trimmed(raw));
        if (!health) {
            bad = std::string(raw);
            return std::nullopt;
        }
        healths.push_back(*health);
    }
    return healths;
}

void LevelEnd::Start() {
    if (EX_GameManager* game = EX_GameManager::Instance()) game->levelEnd = engine::Ref(this);
    if (!SpawnRoad()) {
        if (engine::GameObject* end = RoadlessEnd.get()) end->setActive(true);
    }
    result_.best = saved().getFloat("HighScoreZ", 0.0f);
    if (result_.best != 0.0f) ShowHighScore(0.0f);
}

// False also covers a missing DPManager, which is not logged here, and an unset prefab. These
// returns all come before the first piece is placed, so a refused road is never left half laid.
bool LevelEnd::SpawnRoad() {
    const DPManager* parameters = DPManager::Instance();
    if (!parameters) return false;
    const std::string list = parameters->levelEndWallHealths();
    std::string bad;
    std::optional<std::vector<int>> healths = ParseWallHealths(list, bad);
    if (!healths) {
        engine::Log::error("LevelEndWallHealths \"" + list + "\": entry \"" + bad +
                           "\" is not a whole number; no finish road is laid");
        return false;
    }
    if (healths->size() > kMostWallRows) {
        // Every row is built at each scene load: a list without end would stall every one.
        engine::Log::error("LevelEndWallHealths has " + std::to_string(healths->size()) +
                           " entries; the finish road lays the first " +
                           std::to_string(kMostWallRows));
        healths->resize(kMostWallRows);
    }
    if (!FinRoadPrefab || !EndPrefab) {
        engine::Log::error("LevelEnd on '" + gameObject().name() +
                           "' needs FinRoadPrefab and EndPrefab; no finish road is laid");
        return false;
    }
    const float D = parameters->finishWallDistance();
    RoadSpawnZ = kLeadInZ;
    engine::GameObject& leadIn = placePiece(*FinRoadPrefab, RoadSpawnZ);
    if (engine::Transform* surface = leadIn.transform().child(0))
        surface->setLocalScale({kRoadWidth, 1.0f, kLeadInLength});
    // This step equals D / 2 + 5, half a row plus half the lead-in's length of 10. With D = 20 it
    // is 15, which puts the first row at 5 + 15 = 20.
    RoadSpawnZ += (D / 10.0f - 1.0f) * 5.0f + 10.0f;
    // The lead-in uses the same prefab as the rows, so it arrives with walls under its second
    // child, and they are removed.
    if (engine::Transform* walls = leadIn.transform().child(1))
        engine::context::world().destroy(walls->gameObject());
    for (std::size_t i = 0; i < healths->size(); ++i) {
        engine::GameObject& piece = placePiece(*FinRoadPrefab, RoadSpawnZ);
        if (engine::Transform* surface = piece.transform().child(0))
            surface->setLocalScale({kRoadWidth, 1.0f, D});
        RoadSpawnZ += D;
        setRowHealth(piece, static_cast<int>(i), (*healths)[i]);
    }
    // The loop leaves RoadSpawnZ one row beyond the last: with D = 20, rows at 20, 40 and 60 leave
    // 80, and the end piece goes to 70.
    placePiece(*EndPrefab, RoadSpawnZ - 10.0f);
    return true;
}

engine::GameObject& LevelEnd::placePiece(const engine::GameObject& prefab, float z) {
    engine::GameObject& piece = engine::context::world().instantiate(prefab, &transform());
    piece.transform().setLocalPosition({0.0f, 0.0f, z});
    return piece;
}

// Each wall draws 0 or 1 for itself, so with WallArmor set one row can mix plain and armoured
// walls. A piece without a second child is left without healths.
void LevelEnd::setRowHealth(engine::GameObject& piece, int rowIndex, int health) {
    engine::Transform* holder = piece.transform().child(1);
    if (!holder) return;
    std::vector<FinWall*> walls;
    holder->gameObject().getComponentsInChildren(walls);
    engine::Random& random = engine::context::random();
    for (FinWall* wall : walls) {
        // A draw for every wall, armour or not, so that the draws that follow do not depend on it.
        const bool armoured = random.range(0, 2) == 0 && WallArmor;
        // Wide enough that a large list entry times the counter cannot wrap around.
        const auto plain = static_cast<std::int64_t>(health) * saved().getInt("EndCounter", 1);
        // With a list entry of 15 and a counter of 3, a plain wall gets 45 and an armoured one 67,
        // cut down from 67.5.
        const double value =
            armoured ? std::trunc(static_cast<double>(plain) * 1.5) : static_cast<double>(plain);
        wall->row = rowIndex;
        wall->SetWallHealth(static_cast<float>(value));
        if (engine::GameObject* armour = wall->Armor.get()) armour->setActive(armoured);
    }
}

void LevelEnd::ShowHighScore(float time) {
    // The delayed callback holds a Ref, not a bare pointer, and does nothing if this object or the
    // flag is gone when it runs.
    const engine::Ref<LevelEnd> self(this);
    EX_TimeManager::After(time, [self] {
        LevelEnd* end = self.get();
        engine::GameObject* flag = end ? end->HighScoreFlag.get() : nullptr;
        if (!flag) return;
        flag->setActive(true);
        const float best = saved().getFloat("HighScoreZ", 0.0f);
        // The saved distance counts from this object, so with the object at z = 200 and a best of
        // 35 the flag stands at 235. It starts below the road and the tween lifts it.
        flag->transform().setPosition({0.0f, kFlagDepth, end->transform().position().z + best});
        engine::context::tweens().localMoveY(*flag, 0.0f, 0.35f).setId("HSFlagUp");
    });
}

void LevelEnd::RecordDistance(float distance) {
    result_.distance = distance;
    // Only a strictly longer distance counts (and never one that is not a number).
    const float best = saved().getFloat("HighScoreZ", 0.0f);
    result_.best = best;
    if (!(best < distance)) return;
    // Saved before ShowHighScore is called, because its callback reads the setting again to place
    // the flag.
    saved().setFloat("HighScoreZ", distance);
    result_.best = distance;
    result_.newBest = true;
    ShowHighScore(0.0f);
}

void LevelEnd::reflect(engine::FieldVisitor& v) {
    v.field("WallArmor", WallArmor);
    v.field("FinRoadPrefab", FinRoadPrefab);
    v.field("EndPrefab", EndPrefab);
    v.field("RoadSpawnZ", RoadSpawnZ);
    v.field("HighScoreFlag", HighScoreFlag);
    v.field("RoadlessEnd", RoadlessEnd);
}

}  // namespace game
