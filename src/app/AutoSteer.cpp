#include "app/AutoSteer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kKartHalfWidth = 0.7f;
constexpr float kCandidateStep = 0.25f;
// Closer than this an enemy is about to be rammed rather than shot.
constexpr float kRamDistance = 10.0f;
// Keeps the kart where it is when nothing ahead matters, and settles ties toward the centre.
constexpr float kMovePenalty = 0.1f;
constexpr float kCentrePenalty = 0.01f;
constexpr float kHazard = -40.0f;
}  // namespace

float AutoSteer::worth(const Item& item, float ahead) {
    switch (item.kind) {
        case Item::Kind::Gate:
            return item.value >= 0.0f ? 20.0f + std::min(item.value, 50.0f)
                                      : -30.0f + std::max(item.value, -50.0f);
        case Item::Kind::OrbTarget:
            return 12.0f;
        case Item::Kind::GiftBox:
            return ahead > kRamDistance ? 4.0f : 0.0f;
        case Item::Kind::Money:
            return 6.0f;
        case Item::Kind::Boost:
            return 8.0f;
        case Item::Kind::Ramp:
            return 3.0f;
        case Item::Kind::Hazard:
            return kHazard;
        case Item::Kind::Enemy:
            // In line to shoot it while it is far; out of its way once it is close or too strong.
            return item.beatable && ahead > kRamDistance ? 10.0f : kHazard;
    }
    return 0.0f;
}

float AutoSteer::score(float candidateX, float kartX, const Weighed& ahead, std::size_t count) {
    float total =
        -kMovePenalty * std::abs(candidateX - kartX) - kCentrePenalty * std::abs(candidateX);
    for (std::size_t i = 0; i < count; ++i) {
        const Weight& w = ahead[i];
        const float offCentre = std::abs(candidateX - w.x);
        if (offCentre >= w.reach) continue;
        // Through the middle rather than clipping an edge.
        total += w.worth * (1.0f - offCentre / w.reach) / w.nearness;
    }
    return total;
}

float AutoSteer::targetX(float kartX, float kartZ, const std::vector<Item>& items) {
    // What lies ahead is picked out once; every candidate x weighs only that.
    Weighed ahead{};
    std::size_t count = 0;
    for (const Item& item : items) {
        const float distance = item.z - kartZ;
        if (distance < 0.0f || distance > kLookAhead || count == ahead.size()) continue;
        // What is near decides more than what is far, as it is reached first.
        ahead[count++] = {item.x, item.halfWidth + kKartHalfWidth, worth(item, distance),
                          1.0f + distance / 10.0f};
    }
    const float from = std::clamp(kartX, -kRoadHalfWidth, kRoadHalfWidth);
    float best = from;
    float bestScore = score(from, from, ahead, count);
    const int steps = static_cast<int>(2.0f * kRoadHalfWidth / kCandidateStep);
    for (int i = 0; i <= steps; ++i) {
        const float x = -kRoadHalfWidth + static_cast<float>(i) * kCandidateStep;
        const float s = score(x, from, ahead, count);
        if (s > bestScore) {
            best = x;
            bestScore = s;
        }
    }
    return best;
}

}  // namespace app
