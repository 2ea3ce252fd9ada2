#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace app {

// The autoplay driver's steering planner: from where the kart is and a plain list of what lies on
// the track, the x the kart should steer towards. A pure function of its inputs, so it can be
// tested with hand-made lists and fed from the world's components by a small adapter.
class AutoSteer {
public:
    // One thing on the track, as the planner sees it.
    struct Item {
        enum class Kind {
            Gate,       // drive through it to get `value`
            OrbTarget,  // drive into it to gain an orb
            GiftBox,    // shoot it open
            Money,
            Boost,
            Ramp,
            Hazard,  // anything that knocks back, stuns or slips the kart
            Enemy,   // an enemy kart; `beatable` when the kart can shoot it down in time
        };
        Kind kind = Kind::Hazard;
        float x = 0.0f;
        float z = 0.0f;
        float halfWidth = 0.5f;
        float value = 0.0f;
        bool beatable = true;
    };

    static constexpr float kRoadHalfWidth = 4.0f;
    // Only what is this far ahead of the kart counts: about four seconds at cruising speed.
    static constexpr float kLookAhead = 60.0f;

    // At most this many of the items within the look-ahead are weighed, in list order.
    static constexpr std::size_t kMaxWeighed = 64;

    // The x to steer to, within the road. `items` may hold the whole track; allocates nothing.
    static float targetX(float kartX, float kartZ, const std::vector<Item>& items);

private:
    static constexpr float kCandidateStep = 0.25f;
    // Candidate x from one road edge to the other, a step apart.
    static constexpr std::size_t kCandidates =
        static_cast<std::size_t>(2.0f * kRoadHalfWidth / kCandidateStep) + 1;
    // Every one of them is a whole number of quarters, so the table holds them exactly.
    static constexpr std::array<float, kCandidates> kCandidateXs = [] {
        std::array<float, kCandidates> xs{};
        for (std::size_t i = 0; i < kCandidates; ++i)
            xs[i] = -kRoadHalfWidth + static_cast<float>(i) * kCandidateStep;
        return xs;
    }();

    // An item ahead with what does not depend on the candidate x worked out once.
    // Left unset until filled: a steering decision fills only the few it weighs.
    struct Weight {
        float x;
        float reach;     // how far off its centre the kart still meets it
        float worth;     // what meeting it head on is worth
        float nearness;  // what is near decides more: worth is divided by this
    };
    using Weighed = std::array<Weight, kMaxWeighed>;
    using Scores = std::array<float, kCandidates>;
    // The candidates [first, end) an item may reach.
    struct Reach {
        std::size_t first = 0;
        std::size_t end = 0;
    };
    static float baseScore(float candidateX, float kartX);
    static void addWorth(float candidateX, const Weight& w, float& total);
    static float score(float candidateX, float kartX, const Weighed& ahead, std::size_t count);
    static Scores scoreCandidates(float kartX, const Weighed& ahead, std::size_t count);
    static Reach reachOf(const Weight& w);
    static float worth(const Item& item, float ahead);
};

}  // namespace app
