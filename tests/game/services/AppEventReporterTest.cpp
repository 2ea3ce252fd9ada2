/*
 * Loads the game scene repeatedly and inspects the recorded analytics events to check what the
 * reporter sends. The fixture adds a reporter object to each loaded world, so repeated loads
 * produce competing reporters, of which one must survive behind the static Instance. The tests
 * cover that single survivor, the parameters of each report, and the bound on events kept in
 * memory.
 */
#include "game/services/AppEventReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace {

using engine::AnalyticsValue;
using Parameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class AppEventReporterTest : public testing_support::GameFixture {
protected:
    AppEventReporterTest() {
        // Stored as a hook rather than run here, since the object has to be created again with
        // each world the fixture loads.
        extraObjects = [](engine::World& world) {
            world.createObject("AppEvents").addComponent<game::AppEventReporter>();
        };
    }

    int reports(const std::string& name) {
        int n = 0;
        // The comparison adds 1 for each match, so this counts events with exactly this name.
        for (const auto& e : analytics().events) n += e.name == name;
        return n;
    }
    int wrappers() {
        std::vector<game::AppEventReporter*> found;
        engine.world().findObjectsOfType(found, true);
        return static_cast<int>(found.size());
    }
};

TEST_F(AppEventReporterTest, ThreeSceneLoadsSendThreeLevelStartsAndKeepOneWrapper) {
    // The same expectations must hold whether the reporter finds the service ready or has to
    // initialise it itself.
    for (bool serviceReady : {false, true}) {
        SCOPED_TRACE(serviceReady ? "service initialised before" : "service initialised here");
        // A fresh recorder starts each round with no events; otherwise the second round would
        // count the first round's three level starts as well.
        engine.setAnalytics(std::make_unique<engine::RecordingAnalytics>());
        if (serviceReady) engine.analytics().initialise(nullptr);
        // Static state outlives a round, so it is cleared to make the next load behave like a new
        // launch.
        game::AppEventReporter::Instance = nullptr;
        for (int load = 0; load < 3; ++load) loadGame();
        EXPECT_EQ(reports("level_started"), 3);
        EXPECT_EQ(wrappers(), 1);
        ASSERT_TRUE(game::AppEventReporter::Instance);
        EXPECT_TRUE(engine.analytics().initialised());
        EXPECT_EQ(reports("app_activated"), 1) << "activated once per launch";
        // The surviving reporter is removed before the next round, where it would otherwise count
        // as a second wrapper.
        engine.world().destroy(game::AppEventReporter::Instance->gameObject());
        frames(1);
    }
}

TEST_F(AppEventReporterTest, EachReportSendsItsOwnParametersInOrder) {
    loadGame();
    game::AppEventReporter& reporter = *game::AppEventReporter::Instance;
    struct Case {
        std::function<void()> send;
        std::string name;
        Parameters parameters;
    };
    // The expected lists are compared whole, so order and omissions count: LogRevivePanel is given
    // 90, 1200 and 41, yet its report carries just the level, content type and obstacle.
    const std::vector<Case> cases = {
        {[&] { reporter.LogAchievedLevelEvent("3", "boss", 250); },
         "level_achieved",
         {{"level", "3"}, {"content_type", "boss"}, {"virtual_currency", 250}}},
        {[&] { reporter.LogRevivePanel("4", "normal", 90, 1200, 41, "FinWall"); },
         "Level_End",
         {{"level", "4"}, {"content_type", "normal"}, {"obstacle", "FinWall"}}},
        {[&] { reporter.LogGameOver("5", "normal", 75, 900, 38, "Barricade"); },
         "Game_Over",
         {{"level", "5"},
          {"content_type", "normal"},
          {"virtual_currency", 75},
          {"score", 900},
          {"time_spent", 38},
          {"obstacle", "Barricade"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        // The newest event belongs to the call just made; the scene load has already recorded
        // others before it.
        const engine::AnalyticsEvent& sent = analytics().events.back();
        EXPECT_EQ(sent.name, c.name);
        EXPECT_EQ(sent.parameters, c.parameters);
    }
}

TEST_F(AppEventReporterTest, ReportsKeptInMemoryDoNotGrowWithTheNumberOfRuns) {
    for (int run = 0; run < 500; ++run) loadGame();
    EXPECT_LE(analytics().events.size(), engine::RecordingAnalytics::kKeptReports);
    EXPECT_EQ(analytics().events.back().name, "level_started") << "the latest report is kept";
}

}  // namespace
