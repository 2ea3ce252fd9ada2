#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The finish road at the end of every level: a lead-in, one road piece per row of numbered walls
// and an end piece, laid out at start-up from the saved wall list; and the flag that marks the
// best distance ever reached past this object.
class LevelEnd : public engine::Behaviour {
public:
    // What the finish road saw in this run, for the level-complete panel.
    struct RunResult {
        float distance = 0;  // past this object, where the run ended
        int wallsBroken = 0;
        float best = 0;  // the best distance after the run
        bool newBest = false;
    };

    bool WallArmor = false;
    engine::Ref<engine::GameObject> FinRoadPrefab;
    engine::Ref<engine::GameObject> EndPrefab;
    float RoadSpawnZ = 0;
    engine::Ref<engine::GameObject> HighScoreFlag;
    // Switched on when the wall list cannot be read and no road is laid, so that the kart still
    // stops here and the run ends as usual.
    engine::Ref<engine::GameObject> RoadlessEnd;

    void Start() override;
    // Returns false, having logged the bad entry, when the saved wall list is malformed.
    bool SpawnRoad();
    void ShowHighScore(float time);
    // Saves a distance reached past this object as the best one when it beats the saved best,
    // and raises the flag there.
    void RecordDistance(float distance);
    void CountBrokenWall() { ++result_.wallsBroken; }
    const RunResult& Result() const { return result_; }

    // The row healths of a "4,15,30" list; empty entries are skipped. On a malformed entry, no
    // list and the entry in `bad`.
    static std::optional<std::vector<int>> ParseWallHealths(std::string_view text,
                                                            std::string& bad);

    void reflect(engine::FieldVisitor& v) override;

private:
    engine::GameObject& placePiece(const engine::GameObject& prefab, float z);
    void setRowHealth(engine::GameObject& piece, int rowIndex, int health);

    RunResult result_;
};

}  // namespace game
