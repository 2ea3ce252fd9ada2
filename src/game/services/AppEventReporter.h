#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/Analytics.h"

namespace game {

// Sets up the app-events service once per launch (the first wrapper survives scene loads, later
// ones remove themselves) and sends the game's custom event reports through it.
class AppEventReporter : public engine::Behaviour {
public:
    static inline engine::Ref<AppEventReporter> Instance;

    void Awake() override;

    void LogAchievedLevelEvent(const std::string& Level_Name, const std::string& Level_Type,
                               int Currency);
    // Sends only the level, its type and the obstacle; the other values are not part of it.
    void LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type, int Currency,
                        int Score, int Time_Spent, const std::string& Obstacle);
    void LogGameOver(const std::string& Level_Name, const std::string& Level_Type, int Currency,
                     int Score, int Time_Spent, const std::string& Obstacle);

private:
    static void send(const engine::AnalyticsEvent& event);
};

}  // namespace game
