/*
 * Feeds the autoplay steering a kart position and a list of items on the road, and checks the
 * sideways position it answers with. Each case goes straight into one call of targetX, with no
 * engine, scene or state carried over, so the cases can run in any order. Most accept a range,
 * because the rule under test is which side or lane is chosen; cases where the answer must be
 * exact give the same number twice.
 */
#include "app/AutoSteer.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include <string>
#include <vector>

namespace {

using app::AutoSteer;
using Item = AutoSteer::Item;
using Kind = Item::Kind;

// Builds one road item with as little text as a case needs. The value is given for gates and left
// at 0 for the other kinds, and beatable is false just for the enemy the kart must keep away from.
Item at(Kind kind, float x, float z, float value = 0.0f, bool beatable = true) {
    Item item;
    item.kind = kind;
    item.x = x;
    item.z = z;
    // The widths explain many of the expected ranges: a gate at 2.25 reaches from 0.75 to 3.75,
    // which is the range its case accepts. A gate at 3 would reach from 1.5 to 4.5, but its case
    // stops at 4.0, the road's edge.
    item.halfWidth = kind == Kind::Gate ? 1.5f : 0.5f;
    item.value = value;
    item.beatable = beatable;
    return item;
}

// One situation and the answers it allows. Both ends are inclusive, so 4.0 and 4.0 for a kart at 6
// with nothing ahead demands exactly 4.
struct SteerCase {
    std::string name;
    float kartX;
    std::vector<Item> items;
    float lowest;  // the target must fall within [lowest, highest]
    float highest;
};

// The case's name stands for it where the test prints its parameter.
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoSteerTest : public ::testing::TestWithParam<SteerCase> {};

// The second argument is the kart's own z, fixed at 100. An item at z 140 is therefore 40 ahead
// and one at 99 is already 1 behind, so moving this number would change the meaning of the whole
// case list.
TEST_P(AutoSteerTest, SteersWithinTheExpectedRange) {
    const SteerCase& c = GetParam();
    const float x = AutoSteer::targetX(c.kartX, 100.0f, c.items);
    // Two comparisons also catch a broken number: NaN fails both and an infinity fails one, so the
    // cases with items at NaN or infinity show that the answer stays finite.
    EXPECT_GE(x, c.lowest);
    EXPECT_LE(x, c.highest);
}

// The kart is at z 100 in every case; distances below are absolute z.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoSteerTest,
    ::testing::Values(
        SteerCase{"NothingAheadKeepsItsLine", 1.5f, {}, 1.5f, 1.5f},
        SteerCase{"OffTheRoadComesBackToTheEdge", 6.0f, {}, 4.0f, 4.0f},
        SteerCase{"TakesTheGoodGateOfARow",
                  -2.0f,
                  {at(Kind::Gate, -2.25f, 140.0f, -5.0f), at(Kind::Gate, 2.25f, 140.0f, 10.0f)},
                  0.75f,
                  3.75f},
        SteerCase{"TakesTheBetterOfTwoGoodGates",
                  0.0f,
                  {at(Kind::Gate, -3.0f, 140.0f, 2.0f), at(Kind::Gate, 0.0f, 140.0f, -4.0f),
                   at(Kind::Gate, 3.0f, 140.0f, 15.0f)},
                  1.5f,
                  4.0f},
        SteerCase{
            "DodgesAHazardToTheNearerSide", -0.5f, {at(Kind::Hazard, 0.0f, 120.0f)}, -4.0f, -1.2f},
        SteerCase{"DodgesToTheFreeSideOfTwoHazards",
                  -1.0f,
                  {at(Kind::Hazard, -1.0f, 115.0f), at(Kind::Hazard, -3.0f, 115.0f)},
                  0.2f,
                  4.0f},
        SteerCase{"GoesForAMoneyLine", 0.0f, {at(Kind::Money, -3.0f, 130.0f)}, -3.6f, -2.4f},
        // The road's edge is as far as the kart goes for what lies beyond it.
        SteerCase{"LeansToTheRightEdgeForAGateJustBeyondIt",
                  0.0f,
                  {at(Kind::Gate, 5.5f, 120.0f, 50.0f)},
                  AutoSteer::kRoadHalfWidth,
                  AutoSteer::kRoadHalfWidth},
        SteerCase{"LeansToTheLeftEdgeForAGateJustBeyondIt",
                  0.0f,
                  {at(Kind::Gate, -5.5f, 120.0f, 50.0f)},
                  -AutoSteer::kRoadHalfWidth,
                  -AutoSteer::kRoadHalfWidth},
        // What stands at no number or at infinity moves the kart nowhere.
        SteerCase{"KeepsItsLineForAnItemAtNoNumber",
                  1.5f,
                  {at(Kind::Gate, std::numeric_limits<float>::quiet_NaN(), 120.0f, 50.0f)},
                  1.5f,
                  1.5f},
        SteerCase{"KeepsItsLineForAnItemAtInfinity",
                  1.5f,
                  {at(Kind::Gate, std::numeric_limits<float>::infinity(), 120.0f, 50.0f),
                   at(Kind::Hazard, -std::numeric_limits<float>::infinity(), 120.0f)},
                  1.5f,
                  1.5f},
        SteerCase{"IgnoresWhatItHasPassed", 0.0f, {at(Kind::Hazard, 0.0f, 99.0f)}, 0.0f, 0.0f},
        SteerCase{"IgnoresWhatIsBeyondItsLookAhead",
                  0.0f,
                  {at(Kind::Hazard, 0.0f, 100.0f + AutoSteer::kLookAhead + 1.0f)},
                  0.0f,
                  0.0f},
        SteerCase{
            "LinesUpToShootAFarEnemyItCanBeat", -3.0f, {at(Kind::Enemy, 2.0f, 150.0f)}, 1.4f, 2.6f},
        SteerCase{"StaysOutOfTheWayOfAnEnemyItCannotBeat",
                  2.0f,
                  {at(Kind::Enemy, 2.0f, 150.0f, 0.0f, false)},
                  -4.0f,
                  0.8f},
        SteerCase{"DoesNotRamAnEnemyThatIsStillThereUpClose",
                  2.0f,
                  {at(Kind::Enemy, 2.0f, 106.0f)},
                  -4.0f,
                  0.8f},
        SteerCase{"ANearHazardOutweighsAFarGateInTheSameLane",
                  2.0f,
                  {at(Kind::Hazard, 2.0f, 105.0f), at(Kind::Gate, 2.0f, 155.0f, 10.0f)},
                  -4.0f,
                  0.8f},
        SteerCase{
            "TargetsOffTheRoadAreNotChased", 0.0f, {at(Kind::Money, 9.0f, 120.0f)}, 0.0f, 0.0f},
        SteerCase{"AnOrbOutweighsTheMoneyBesideIt",
                  0.0f,
                  {at(Kind::Money, -3.0f, 130.0f), at(Kind::OrbTarget, 3.0f, 130.0f)},
                  2.4f,
                  3.6f}),
    [](const ::testing::TestParamInfo<SteerCase>& param) { return param.param.name; });

}  // namespace
