/*
 * Names the log, parses the command line and hands the options to a single runner, whose status
 * becomes the exit code. The balance table wins over a headless run when both are asked for, and
 * either wins over the page or window.
 */
#include <cstdio>

#include "app/AppIdentity.h"
#include "app/BalanceTable.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/web/BrowserRunner.h"
#else
#include "app/WindowRunner.h"
#endif
#include "engine/services/Log.h"

int main(int argc, char** argv) {
    engine::Log::setName(app::kAppName);
    const app::ParseResult parsed = app::parseCommandLine(argc, argv);
    if (parsed.exitNow) {
        // The parse result carries its text in `error` even for a successful exit: code 0 prints
        // it as it is to stdout, and other codes print it to stderr, prefixed and passed through
        // printable().
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s%s\n",
                     parsed.exitCode == 0 ? "" : "orbkart: ",
                     parsed.exitCode == 0 ? parsed.error.c_str()
                                          : engine::Log::printable(parsed.error).c_str());
        return parsed.exitCode;
    }
    if (parsed.options.balance) return app::BalanceTable().run(parsed.options, stdout);
    if (parsed.options.headless) return app::runHeadless(parsed.options);
#ifdef __EMSCRIPTEN__
    const int status = app::runInBrowser(parsed.options);
    // The page plays on after main: its frames come from the browser.
    if (status == 0) emscripten_exit_with_live_runtime();
    return status;
#else
    return app::runWindowed(parsed.options);
#endif
}
