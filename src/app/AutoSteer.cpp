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

float AutoSteer::score(float candidateX, float kartX, float kartZ, const Weighed& ahead,
                       std::size_t count) {
    float total =
        -kMovePenalty * std::abs(candidateX - kartX) - kCentrePenalty * std::abs(candidateX);
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = *ahead[i];
        const float distance = item.z - kartZ;
        const float reach = item.halfWidth + kKartHalfWidth;
        const float offCentre = std::abs(candidateX - item.x);
        if (offCentre >= reach) continue;
        // Through the middle rather than clipping an edge; and what is near decides more than what
        // is far, as it is reached first.
        total += worth(item, distance) * (1.0f - offCentre / reach) / (1.0f + distance / 10.0f);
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
        ahead[count++] = &item;
    }
    const float from = std::clamp(kartX, -kRoadHalfWidth, kRoadHalfWidth);
    float best = from;
    float bestScore = score(from, from, kartZ, ahead, count);
    const int steps = static_cast<int>(2.0f * kRoadHalfWidth / kCandidateStep);
    for (int i = 0; i <= steps; ++i) {
        const float x = -kRoadHalfWidth + static_cast<float>(i) * kCandidateStep;
        const float s = score(x, from, kartZ, ahead, count);
        if (s > bestScore) {
            best = x;
            bestScore = s;
        }
    }
    return best;
}

}  // namespace app
