#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A parameter value as the analytics services take them: text or a 32-bit whole number.
using AnalyticsValue = std::variant<std::string, int>;

// One named report with named parameters, in the order they were given.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;
};

// Where the game's reports go. Fire-and-forget: a sink never fails the caller, but says whether
// it took the report, so that the trace tells only of reports that went out.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual bool report(const AnalyticsEvent& event) = 0;

    // The app-events side: the service is initialised once per launch and then told that the app
    // is active. A sink with nothing to set up is ready at once.
    bool initialised() const { return initialised_; }
    void initialise(const std::function<void()>& done) {
        initialised_ = true;
        if (done) done();
    }
    void activateApp() { report({"app_activated", {}}); }

private:
    bool initialised_ = false;
};

// Keeps the latest reports (a bounded number, so a long session does not grow); tests and tools
// read them back.
class RecordingAnalytics final : public AnalyticsSink {
public:
    static constexpr std::size_t kKeptReports = 64;

    bool report(const AnalyticsEvent& event) override {
        if (events.size() == kKeptReports) events.pop_front();
        events.push_back(event);
        return true;
    }
    std::deque<AnalyticsEvent> events;
};

}  // namespace engine
