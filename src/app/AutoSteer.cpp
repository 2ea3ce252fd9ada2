#include "app/AutoSteer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kKartHalfWidth = 0.7f;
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

float AutoSteer::baseScore(float candidateX, float kartX) {
    return -kMovePenalty * std::abs(candidateX - kartX) - kCentrePenalty * std::abs(candidateX);
}

void AutoSteer::addWorth(float candidateX, const Weight& w, float& total) {
    const float offCentre = std::abs(candidateX - w.x);
    if (offCentre >= w.reach) return;
    // Through the middle rather than clipping an edge.
    total += w.worth * (1.0f - offCentre / w.reach) / w.nearness;
}

float AutoSteer::score(float candidateX, float kartX, const Weighed& ahead, std::size_t count) {
    float total = baseScore(candidateX, kartX);
    for (std::size_t i = 0; i < count; ++i) addWorth(candidateX, ahead[i], total);
    return total;
}

float AutoSteer::targetX(float kartX, float kartZ, const std::vector<Item>& items) {
    // What lies ahead is picked out once; every candidate x weighs only that.
    Weighed ahead;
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
    const Scores scores = scoreCandidates(from, ahead, count);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i] > bestScore) {
            best = kCandidateXs[i];
            bestScore = scores[i];
        }
    }
    return best;
}

// The candidates an item may reach, with a step to spare either side for rounding. An item at no
// number reaches them all: its NaN then spoils every score alike, as it spoils the kart's own line.
AutoSteer::Reach AutoSteer::reachOf(const Weight& w) {
    constexpr float count = static_cast<float>(kCandidates);
    const float low = (w.x - w.reach + kRoadHalfWidth) / kCandidateStep - 1.0f;
    const float high = (w.x + w.reach + kRoadHalfWidth) / kCandidateStep + 1.0f;
    Reach reach{0, kCandidates};
    if (low > 0.0f)
        reach.first = low < count ? static_cast<std::size_t>(static_cast<int>(low)) : kCandidates;
    if (high < count)
        reach.end = high > 0.0f ? static_cast<std::size_t>(static_cast<int>(high)) + 1 : 0;
    return reach;
}

// Each item adds to the few candidates within its reach only, in the same order and by the same
// sums as score(), so every candidate ends on the very same total.
AutoSteer::Scores AutoSteer::scoreCandidates(float kartX, const Weighed& ahead, std::size_t count) {
    Scores scores;
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = baseScore(kCandidateXs[i], kartX);
    for (std::size_t k = 0; k < count; ++k) {
        const Reach reach = reachOf(ahead[k]);
        for (std::size_t i = reach.first; i < reach.end; ++i)
            addWorth(kCandidateXs[i], ahead[k], scores[i]);
    }
    return scores;
}

}  // namespace app
