#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/BinaryFixture.h"

namespace {

using testing_support::ProcessRun;

struct LevelCase {
    int index;  // the saved level number the run starts from
    const char* name;
};

// Where the level's end (and so its finish road) begins along the road, from the shipped file.
float levelEndZ(const std::string& level) {
    const std::filesystem::path file = std::filesystem::path(ORBKART_BINARY).parent_path() /
                                       "resources" / "Levels" / ("Level_" + level + ".json");
    std::ifstream in(file);
    const nlohmann::json prefab = nlohmann::json::parse(in, nullptr, false)["LevelPrefab"];
    for (const nlohmann::json& child : prefab["children"]) {
        if (child.value("name", "") == "LevelEnd") return child["position"][2].get<float>();
    }
    ADD_FAILURE() << "no LevelEnd in " << file;
    return 0.0f;
}

int lastSavedInt(const ProcessRun& r, const std::string& key) {
    int value = -1;
    for (const auto& save : r.named("save")) {
        if (save["key"] == key) value = save["value"];
    }
    return value;
}

class LevelRunTest : public testing_support::BinaryFixture,
                     public ::testing::WithParamInterface<LevelCase> {};

// The autoplay driver plays the level once from a fresh save (only its level number set): the run
// is won on the finish road and everything a win owes the player is reported and stored.
TEST_P(LevelRunTest, AutoplayWinsOnTheFinishRoadAndIsCreditedOnce) {
    const LevelCase& c = GetParam();
    const ProcessRun r =
        run("--headless --autoplay --runs 1 --seed 1 --set int:level=" + std::to_string(c.index) +
            " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto summaries = r.named("summary");
    ASSERT_EQ(summaries.size(), 1u) << r.output;
    const auto& summary = summaries[0];
    EXPECT_EQ(summary["level"], c.name);
    EXPECT_EQ(summary["outcome"], "win");

    int completed = 0;
    for (const auto& report : r.named("analytics")) completed += report["report"] == "completed";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lastSavedInt(r, "level"), c.index + 1);

    // A fresh save has no income upgrade: the multiplier is 1, and the money starts at 0.
    const double runMoney = summary["run_money"].get<double>();
    EXPECT_GT(runMoney, 0.0);
    EXPECT_DOUBLE_EQ(summary["credited_money"].get<double>(), runMoney);
    const auto moneyEvents = r.named("money");
    ASSERT_FALSE(moneyEvents.empty());
    EXPECT_DOUBLE_EQ(moneyEvents.back()["in_run"].get<double>(), runMoney);
    double saved = -1;
    for (const auto& save : r.named("save")) {
        if (save["key"] == "Currency") saved = save["value"];
    }
    EXPECT_DOUBLE_EQ(saved, runMoney) << "the credit is stored";

    EXPECT_FALSE(r.named("gate").empty()) << "no gate was driven through";
    int destroyed = 0;
    for (const auto& enemy : r.named("enemy")) destroyed += enemy["outcome"] == "destroyed";
    EXPECT_GE(destroyed, 1);

    const auto walls = r.named("wall");
    EXPECT_GE(walls.size(), 2u) << "a fresh kart breaks the first rows";
    EXPECT_EQ(summary["walls_broken"], walls.size());
    const auto crashes = r.named("crash");
    ASSERT_EQ(crashes.size(), 1u);
    const double reached = summary["finish_distance"].get<double>();
    EXPECT_DOUBLE_EQ(reached, crashes[0]["distance"].get<double>());
    EXPECT_GT(reached, 40.0) << "past the lead-in and the first row";
    // The whole track and then the finish road, less the hop back off the wall that stopped it.
    EXPECT_NEAR(summary["distance"].get<double>(), levelEndZ(c.name) + reached, 3.0);
}

// Nothing in the game ends a run that never reaches the finish road, so a layout that holds a kart
// for ever (a blocker that never sinks in its lane, a trap whose cycle never opens it) leaves the
// player stuck. A kart that is pressed off and never steered drives straight down the middle;
// whatever the seed draws for the sliders, it reaches the finish road and crashes there.
TEST_P(LevelRunTest, AKartThatIsNeverSteeredEndsItsRunOnTheFinishRoad) {
    const LevelCase& c = GetParam();
    const std::string input = file("start.jsonl", "{\"frame\": 5, \"press\": \"Start\"}\n");
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Ninety seconds: a run of a fresh kart is over in well under a minute.
        const ProcessRun r =
            run("--headless --runs 1 --frames 5400 --seed " + std::to_string(seed) +
                " --set int:level=" + std::to_string(c.index) + " --input " + input + " --trace -");
        ASSERT_EQ(r.status, 0) << r.errors;
        const auto summaries = r.named("summary");
        ASSERT_EQ(summaries.size(), 1u) << r.output;
        EXPECT_EQ(summaries[0]["level"], c.name);
        EXPECT_EQ(summaries[0]["widest_x"].get<double>(), 0.0) << "the kart was steered";
        EXPECT_EQ(summaries[0]["outcome"], "win")
            << "stuck at " << summaries[0]["distance"] << " of " << levelEndZ(c.name);
        const auto crashes = r.named("crash");
        ASSERT_EQ(crashes.size(), 1u) << "the run did not end on a finish wall";
        EXPECT_GT(crashes[0]["distance"].get<double>(), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRunTest,
                         ::testing::Values(LevelCase{0, "1"}, LevelCase{1, "2"}, LevelCase{2, "3"},
                                           LevelCase{3, "4"}, LevelCase{4, "5"}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return std::string("Level") + param.param.name;
                         });

}  // namespace
