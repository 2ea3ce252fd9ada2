#pragma once

#include <string>
#include <variant>

#include "app/Options.h"

namespace app {

// The parsed options, or the one-line message for a bad command line; `exitNow` with code 0
// for --help.
struct ParseResult {
    Options options;
    std::string error;
    bool exitNow = false;
    int exitCode = 0;
};

ParseResult parseCommandLine(int argc, const char* const* argv);

}  // namespace app
