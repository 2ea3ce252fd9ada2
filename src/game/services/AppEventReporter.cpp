/*
 * Turns game events into analytics reports: each Log method builds a named event with its
 * parameters, and send passes it to the service, leaving a trace only when report succeeds. Awake
 * first settles which wrapper stays, then activates the app, either directly or once the service
 * has initialised.
 */
#include "game/services/AppEventReporter.h"

#include <functional>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Trace.h"

namespace game {

namespace {

engine::AnalyticsSink& service() {
    return engine::context::analytics();
}

void activateApp() {
    service().activateApp();
}

}  // namespace

void AppEventReporter::Awake() {
    // A second wrapper leaves here before it reaches the service, so the app is not activated
    // again by a scene load.
    if (Instance && Instance.get() != this) {
        gameObject().world().destroy(gameObject());
        return;
    }
    Instance = engine::Ref(this);
    gameObject().world().dontDestroyOnLoad(gameObject());
    if (service().initialised()) {
        activateApp();
        return;
    }
    // Static, so the callback object still exists however late the service gets to it.
    static const std::function<void()> onInitialised = activateApp;
    service().initialise(onInitialised);
}

void AppEventReporter::LogAchievedLevelEvent(const std::string& Level_Name,
                                             const std::string& Level_Type, int Currency) {
    send({"level_achieved",
          {{"level", Level_Name}, {"content_type", Level_Type}, {"virtual_currency", Currency}}});
}

void AppEventReporter::LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type,
                                      int, int, int, const std::string& Obstacle) {
    send({"Level_End",
          {{"level", Level_Name}, {"content_type", Level_Type}, {"obstacle", Obstacle}}});
}

void AppEventReporter::LogGameOver(const std::string& Level_Name, const std::string& Level_Type,
                                   int Currency, int Score, int Time_Spent,
                                   const std::string& Obstacle) {
    send({"Game_Over",
          {{"level", Level_Name},
           {"content_type", Level_Type},
           {"virtual_currency", Currency},
           {"score", Score},
           {"time_spent", Time_Spent},
           {"obstacle", Obstacle}}});
}

void AppEventReporter::send(const engine::AnalyticsEvent& event) {
    // The trace thus lists reports the service accepted, not every attempt.
    if (service().report(event))
        engine::Trace::emit("analytics", {{"report", std::string_view(event.name)}});
}

}  // namespace game
