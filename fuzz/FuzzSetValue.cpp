// Arbitrary bytes after --set: parsing either accepts a value of the right type or refuses the
// command line with one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;  // no argument can hold one
    // Joined to the option, so that no input is taken for an option of its own.
    const std::string argument = "--set=" + text;
    const char* argv[] = {"orbkart", "--headless", argument.c_str()};
    const app::ParseResult result = app::parseCommandLine(3, argv);
    if (result.exitNow && (result.exitCode != 2 || result.error.empty())) std::abort();
    // "[a,b]" is the option library's way of giving several values at once.
    if (!result.exitNow && result.options.presets.empty()) std::abort();
    return 0;
}
