/*
 * Walks the thresholds, adding them up, until the sum exceeds the XP.
 */
#include "game/player/KartEvolution.h"

namespace game {

KartEvolution KartEvolution::of(float xp, const std::vector<float>& thresholds) {
    KartEvolution at;
    for (const float step : thresholds) {
        at.nextXP = at.levelXP + step;
        if (xp < at.nextXP) {
            // With thresholds 100 and 200, 150 XP is level 1 with fill 50 / 200 = 0.25, and an
            // upgrade there adds 200 / 5 = 40.
            at.fill = (xp - at.levelXP) / step;
            return at;
        }
        at.levelXP = at.nextXP;
        ++at.level;
    }
    at.fill = 1.0f;
    at.nextXP = at.levelXP;
    return at;
}

float KartEvolution::upgradeGain(float xp, const std::vector<float>& thresholds) {
    const auto step = static_cast<std::size_t>(of(xp, thresholds).level);
    return step < thresholds.size() ? thresholds[step] / 5.0f : 0.0f;
}

}  // namespace game
