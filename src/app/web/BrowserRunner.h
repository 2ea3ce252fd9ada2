#pragma once

#include "app/Options.h"

namespace app {

// Plays on the page's canvas, one frame per animation frame, for as long as the page is open.
// Returns at once (the browser runs the frames); non-zero when the game cannot start.
int runInBrowser(const Options& options);

}  // namespace app
