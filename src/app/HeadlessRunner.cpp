#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/GameSession.h"

namespace app {

namespace {
// Without --frames a run that never ends (nobody presses Start) still stops: ten minutes.
constexpr long kDefaultFrameCap = 36000;
}  // namespace

int runHeadless(const Options& options) {
    GameSession session;
    std::string error;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "orbkart: %s\n", engine::Log::printable(error).c_str());
        return 2;
    }
    const int runs = options.runs.value_or(1);
    const long frameCap = options.frames ? *options.frames : kDefaultFrameCap * runs;
    for (long frame = 0; frame < frameCap && session.summary().completedRuns() < runs &&
                         session.unusableFiles().empty();
         ++frame) {
        session.frame(1.0f / 60.0f);
    }
    session.finish();
    if (!session.unusableFiles().empty()) {
        // Driving on without the file would only end at the frame cap, as if nothing were wrong.
        std::fprintf(stderr, "orbkart: %s\n",
                     engine::Log::printable("cannot use " + session.unusableFiles().front() +
                                            " (see the log above); the run ends")
                         .c_str());
        return 2;
    }
    if (session.traceFailed()) {
        std::fprintf(
            stderr, "orbkart: %s\n",
            engine::Log::printable("cannot write the whole trace to '" + options.tracePath + "'")
                .c_str());
        return 2;
    }
    return 0;
}

}  // namespace app
