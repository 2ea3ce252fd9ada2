/*
 * Reports level progress to the analytics service; the three public calls differ only in the word
 * they pass to report.
 */
#include "game/services/LevelAnalytics.h"

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/services/Analytics.h"
#include "engine/services/Trace.h"

namespace game {

void LevelAnalytics::Started(int levelNumber) {
    report("started", levelNumber);
}
void LevelAnalytics::Completed(int levelNumber) {
    report("completed", levelNumber);
}
void LevelAnalytics::Failed(int levelNumber) {
    report("failed", levelNumber);
}

void LevelAnalytics::report(const char* what, int levelNumber) {
    // The service gets the prefixed name, such as "level_started", while the trace, written only
    // on success, carries the bare "started".
    if (engine::context::analytics().report(
            {std::string("level_") + what, {{"level", levelNumber}}}))
        engine::Trace::emit("analytics",
                            {{"report", std::string_view(what)}, {"level", levelNumber}});
}

}  // namespace game
