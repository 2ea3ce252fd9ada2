#pragma once

namespace app {

// What the engine is told at start-up about the application it runs: the name its log lines and
// its settings folder go by, and the fonts of its interface.
inline constexpr const char* kAppName = "orbkart";
inline constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace app
