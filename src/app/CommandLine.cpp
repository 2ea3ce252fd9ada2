/*
 * Turns the words of the command line into Options in two stages. CLI11 splits the line and fills
 * the flags, paths and scene name directly; the numbers, presets and window size come out as text
 * and go through the stricter parsers in the unnamed namespace. The checks then run one after the
 * other and the first failure ends the parse with exitNow, code 2 and one message. On such a
 * return the options may be half filled, so a caller has to look at exitNow before using them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "game/economy/SavedKeys.h"

namespace app {

namespace {

using game::SavedKeys;

// The value as the given type, or the reason it is not one.
std::optional<engine::SettingValue> parseValue(SavedKeys::Type type, const std::string& value,
                                               std::string& problem) {
    switch (type) {
        case SavedKeys::Type::Int: {
            int parsed = 0;
            const char* end = value.data() + value.size();
            // from_chars skips no spaces and stops at the first character that is no digit, so the
            // test against `end` turns down "12abc". An empty value or one past the range, such as
            // 2147483648, comes back as an error code.
            auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
            if (ec == std::errc{} && ptr == end) return parsed;
            problem = "'" + value + "' is not a 32-bit integer";
            return std::nullopt;
        }
        case SavedKeys::Type::Float: {
            char* end = nullptr;
            // strtof sets errno on a range error but never clears it, so an ERANGE left by an
            // earlier call would condemn a good number.
            errno = 0;
            // "1e39" overflows and sets ERANGE, while "inf" and "nan" are read without an error;
            // the isfinite test is there for those two.
            const float parsed = std::strtof(value.c_str(), &end);
            // For an empty text strtof leaves `end` on the terminator, which looks like a full
            // read of 0, so emptiness needs its own test.
            if (value.empty() || *end != '\0') {
                problem = "'" + value + "' is not a number";
            } else if (errno == ERANGE || !std::isfinite(parsed)) {
                // Past the range, or so small that it loses its digits.
                problem = "'" + value + "' is not a finite number within float range";
            } else {
                return parsed;
            }
            return std::nullopt;
        }
        case SavedKeys::Type::String:
            return value;
    }
    // The cases above all return; this is reached only by a value outside the enumerators, and
    // then `problem` is left as it was.
    return std::nullopt;
}

// Compares with SavedKeys::nameOf instead of a word list of its own, so a type is spelled here as
// it is in the mismatch message of parsePreset. The match is exact, capitals included.
std::optional<SavedKeys::Type> typeNamed(const std::string& name) {
    for (SavedKeys::Type type :
         {SavedKeys::Type::Int, SavedKeys::Type::Float, SavedKeys::Type::String}) {
        if (name == SavedKeys::nameOf(type)) return type;
    }
    return std::nullopt;
}

// Splits at the first ':' and the first '=' after it, so a value may itself hold both signs. For
// "int:Level=3" the colon is at 3 and the '=' at 9, which makes the key the 5 characters from 4,
// "Level", and the value "3". On false, `preset` may already hold the key.
bool parsePreset(const std::string& text, PresetSetting& preset, std::string& error) {
    const std::size_t colon = text.find(':');
    // Starting at the colon keeps an '=' in front of it from counting: "a=b:c" has none after the
    // colon and is refused. An '=' right behind the colon would mean an empty key.
    const std::size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos || equals == colon + 1) {
        error = "--set expects TYPE:KEY=VALUE, got '" + text + "'";
        return false;
    }
    const std::optional<SavedKeys::Type> type = typeNamed(text.substr(0, colon));
    preset.key = text.substr(colon + 1, equals - colon - 1);
    if (!type) {
        error = "--set " + text + ": type must be int, float or string";
        return false;
    }
    // A key that SavedKeys does not know has no type to contradict, so it is taken with the type
    // the user wrote.
    const std::optional<SavedKeys::Type> keyType = SavedKeys::typeOf(preset.key);
    if (keyType && *keyType != *type) {
        // The game would read the default instead of it.
        error = "--set " + text + ": the game reads '" + preset.key + "' as " +
                SavedKeys::nameOf(*keyType);
        return false;
    }
    std::string problem;
    // An empty value is a valid string but no number: "string:KEY=" passes, "int:KEY=" does not.
    std::optional<engine::SettingValue> value = parseValue(*type, text.substr(equals + 1), problem);
    if (!value) {
        error = "--set " + text + ": " + problem;
        return false;
    }
    preset.value = std::move(*value);
    return true;
}

// Far more than anyone plays at once, and small enough that a count of them never overflows.
constexpr int kMostRuns = 10000;
// Stays below 2147483647, so it also fits where long has 32 bits.
constexpr long kMostFrames = 1000000000L;  // over six months at 60 frames a second

// A whole number from `least` to `most`, written out in full.
template <class T>
bool parseWhole(const char* option, const std::string& text, T least, T most, T& value,
                std::string& error) {
    // T is deduced from both limits and the target, so a call must give all three the same type.
    // An unsigned T takes no minus sign, so "-1" is refused and does not wrap to a huge number. A
    // number outside the limits has already been written to `value` when this returns false.
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (problem == std::errc() && stop == end && value >= least && value <= most) return true;
    error = std::string(option) + " expects a whole number from " + std::to_string(least) + " to " +
            std::to_string(most) + ", got '" + text + "'";
    return false;
}

// "WxH", each side within what a screen can show.
bool parseWindowSize(const std::string& text, Options& options, std::string& error) {
    constexpr int kLargest = 16384;
    const std::size_t x = text.find('x');
    // The zeros matter, because only the end pointers of from_chars are compared below, not its
    // error codes. For "x960" nothing is read, and for "99999999999x960" the digits are passed
    // over but the result does not fit; both leave width at 0, which the lower limit then rejects.
    int width = 0, height = 0;
    const char* end = text.data() + text.size();
    const bool parsed =
        x != std::string::npos &&
        std::from_chars(text.data(), text.data() + x, width).ptr == text.data() + x &&
        std::from_chars(text.data() + x + 1, end, height).ptr == end;
    if (!parsed || width < 1 || height < 1 || width > kLargest || height > kLargest) {
        error = "--window expects WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kLargest) +
                ", got '" + text + "'";
        return false;
    }
    // Written only after both sides pass, so a refused size leaves the defaults in place.
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

// A scene is named, never reached by a path: the name becomes a file name under the resources.
std::string sceneName(const std::string& name) {
    // The cast is needed because isalnum is undefined for the negative values a plain char may
    // have. With '.' and '/' not on the list, "../Game" fails.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    // CLI11 takes an empty string from a check as approval and any other text as the error
    // message.
    return plain ? std::string() : "a scene name has only letters, digits, '_' and '-'";
}

// A file option given as "" would quietly mean "none" or the default file.
std::string emptyPathError(const std::vector<const CLI::Option*>& options) {
    // count() tells an option given as "" from one left out, which is also empty but allowed. The
    // first offender in the list is the one reported.
    for (const CLI::Option* option : options) {
        if (option->count() > 0 && option->as<std::string>().empty()) {
            return option->get_name() + " needs a file name";
        }
    }
    return {};
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Orbkart: a kart runner-shooter", "orbkart"};
    // Kept as text so that parseWhole decides what a number is and words the error. CLI11 holds
    // references to these and fills them during parse.
    std::string runs, frames, seed;
    std::vector<std::string> sets;
    cli.add_flag("--headless", o.headless, "no window, fixed 1/60 s frames");
    cli.add_flag("--autoplay", o.autoplay, "built-in driver plays the runs");
    cli.add_flag("--balance", o.balance,
                 "with --headless: autoplay every level at a few upgrade "
                 "states and print the balance table");
    auto* runsOption = cli.add_option("--runs", runs, "number of runs to play");
    auto* framesOption = cli.add_option("--frames", frames, "stop after N frames");
    auto* inputOption = cli.add_option("--input", o.inputPath, "scripted input, JSON lines");
    auto* seedOption = cli.add_option("--seed", seed, "random seed");
    auto* saveOption = cli.add_option("--save", o.savePath, "saved-settings file");
    cli.add_option("--set", sets, "store a saved setting first: TYPE:KEY=VALUE (may repeat)");
    auto* traceOption =
        cli.add_option("--trace", o.tracePath, "JSON-lines event trace ('-' for standard output)");
    cli.add_option("--scene", o.scene, "the scene to play (default Game; Runner)")
        ->check(sceneName);
    std::string windowSize;
    cli.add_option("--window", windowSize, "window size WxH (default 540x960)");
    cli.add_flag("--fullscreen", o.fullscreen, "play on the whole screen");
    auto* screenshotOption = cli.add_option(
        "--screenshot", o.screenshotPath, "window mode: write the frame after --frames N and quit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first or --help would end
        // with code 2. The help text travels in `error` with exitCode still 0.
        result.exitNow = true;
        result.error = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitNow = true;
        result.exitCode = 2;
        result.error = e.what();
        return result;
    }
    result.error = emptyPathError({inputOption, saveOption, traceOption, screenshotOption});
    if (!result.error.empty()) {
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    // The option converts to true when it was given, and emplace() makes the optional hold a 0 for
    // parseWhole to overwrite. At the limit of 10000 runs, the headless default of 36000 frames a
    // run comes to 360000000 frames, which fits a 32-bit long.
    if (*runsOption && !parseWhole("--runs", runs, 1, kMostRuns, o.runs.emplace(), result.error)) {
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    if (*framesOption &&
        !parseWhole("--frames", frames, 1L, kMostFrames, o.frames.emplace(), result.error)) {
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    if (*seedOption &&
        !parseWhole("--seed", seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                    o.seed.emplace(), result.error)) {
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    // Order is kept and a repeated key is not merged: both presets go in and are later applied one
    // after the other.
    for (const std::string& text : sets) {
        PresetSetting preset;
        if (!parsePreset(text, preset, result.error)) {
            result.exitNow = true;
            result.exitCode = 2;
            return result;
        }
        o.presets.push_back(preset);
    }
    if (o.autoplay && !o.inputPath.empty()) {
        // The driver would replace the script, and the script's input would be lost unsaid.
        result.exitNow = true;
        result.exitCode = 2;
        result.error = "--input and --autoplay cannot be used together: each drives the game alone";
        return result;
    }
    if (o.balance && !o.headless) {
        result.exitNow = true;
        result.exitCode = 2;
        result.error = "--balance needs --headless";
        return result;
    }
    if (!windowSize.empty() && !parseWindowSize(windowSize, o, result.error)) {
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    // Without a frame count there would be no frame to write. No return is needed here, as nothing
    // follows but the common one.
    if (!o.screenshotPath.empty() && (o.headless || !o.frames)) {
        result.exitNow = true;
        result.exitCode = 2;
        result.error = "--screenshot needs window mode and --frames N";
    }
    return result;
}

}  // namespace app
