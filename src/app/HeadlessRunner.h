#pragma once

#include "app/Options.h"

namespace app {

// Plays without a window at a fixed 1/60 s per frame until the runs or the frames are done.
// Returns the process exit status.
int runHeadless(const Options& options);

}  // namespace app
