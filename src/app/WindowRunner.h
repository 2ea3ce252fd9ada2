#pragma once

#include "app/Options.h"

namespace app {

// Plays in a window until it is closed (or, with --screenshot, writes the frame after --frames N
// and quits). Returns the process exit status.
int runWindowed(const Options& options);

}  // namespace app
