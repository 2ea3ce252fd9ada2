#include <cstdio>

#include "app/BalanceTable.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::parseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s%s\n",
                     parsed.exitCode == 0 ? "" : "orbkart: ", parsed.error.c_str());
        return parsed.exitCode;
    }
    if (parsed.options.balance) return app::BalanceTable().run(parsed.options, stdout);
    return parsed.options.headless ? app::runHeadless(parsed.options)
                                   : app::runWindowed(parsed.options);
}
