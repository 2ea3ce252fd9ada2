#include <cstdio>

#include "app/AppIdentity.h"
#include "app/BalanceTable.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/services/Log.h"

int main(int argc, char** argv) {
    engine::Log::setName(app::kAppName);
    const app::ParseResult parsed = app::parseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s%s\n",
                     parsed.exitCode == 0 ? "" : "orbkart: ",
                     parsed.exitCode == 0 ? parsed.error.c_str()
                                          : engine::Log::printable(parsed.error).c_str());
        return parsed.exitCode;
    }
    if (parsed.options.balance) return app::BalanceTable().run(parsed.options, stdout);
    return parsed.options.headless ? app::runHeadless(parsed.options)
                                   : app::runWindowed(parsed.options);
}
