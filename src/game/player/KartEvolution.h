#pragma once

#include <vector>

namespace game {

// Where an amount of experience puts the kart on its evolution steps. `thresholds[i]` is the XP
// that step i needs on top of the step before it, so step i is reached at their running sum; XP
// exactly on a threshold counts as reached.
struct KartEvolution {
    int level = 0;      // steps reached; may pass the last model, which then stays shown
    float fill = 1.0f;  // progress within the step under way, 0 to 1; 1 once every step is reached
    float levelXP = 0.0f;  // running threshold at which the current level began (0 for level 0)
    float nextXP =
        0.0f;  // running threshold of the next level (levelXP once every step is reached)

    static KartEvolution of(float xp, const std::vector<float>& thresholds);
    // What a kart upgrade bought at `xp` adds: a fifth of the need of the step under way, nothing
    // once every step is reached.
    static float upgradeGain(float xp, const std::vector<float>& thresholds);
};

}  // namespace game
