#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One named report with named parameters, as the analytics services take them.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void report(const AnalyticsEvent& event) = 0;
};

// Keeps every report; the headless game and the tests read them back.
class RecordingAnalytics final : public AnalyticsSink {
public:
    void report(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine
