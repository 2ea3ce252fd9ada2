/*
 * Prints a table of how each level plays out at several stages of upgrading, by running this same
 * program once per row as a headless child that plays itself. run() reads the kart's XP steps,
 * then has play() make each row: it builds the child's arguments, captures the trace the child
 * writes to standard output and condenses it with readRun(). The steps must be loaded before the
 * first play(), as they decide the XP a child starts with. Rows are played one after another, each
 * with a save file of its own.
 */
#include "app/BalanceTable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/Resources.h"
#include "game/economy/DPManager.h"
#include "game/player/KartEvolution.h"

// Handed to posix_spawn so that the child runs with this process's environment.
extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultSeed = 1;
constexpr float kFramesPerSecond = 60.0f;
// Each becomes a setting named Inc<id>Level in childArguments().
constexpr std::array<const char*, 4> kUpgradeIds{"KartUp", "Rate", "Bullet", "Income"};

// The --set argument that stores the preset again in a child run.
std::string presetText(const PresetSetting& preset) {
    if (const int* i = std::get_if<int>(&preset.value))
        return "int:" + preset.key + "=" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&preset.value)) {
        char digits[32];
        // Nine significant digits bring back exactly the same float when read again;
        // std::to_string would keep just six decimals and lose small values.
        std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(*f));
        return "float:" + preset.key + "=" + digits;
    }
    return "string:" + preset.key + "=" + std::get<std::string>(preset.value);
}

// These two keys are left out of what is passed on, since childArguments() sets them itself for
// each row.
bool choosesTheLevel(const PresetSetting& preset) {
    return preset.key == "levels" || preset.key == "level";
}

// Runs the program with `args` and returns its standard output; the child's errors go nowhere, as
// its log lines are in its trace. The arguments go to the child as they are, never through a
// shell, so no level name can change the command.
bool capture(const std::string& program, const std::vector<std::string>& args, std::string& out) {
    // Gives true only when the child exits by itself with status 0. After a failed exit, `out`
    // still holds whatever was read.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow from `program` and `args`, which outlive the spawn call; the list must
    // end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // This process's write end has to be closed as well before reading: while it is open, read()
    // would never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    std::array<char, 65536> buffer{};
    ssize_t n = 0;
    // Drain the pipe before waiting. A child with more output than the pipe holds blocks until
    // someone reads, so waiting first could hang both.
    while ((n = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
        out.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first "XPReqList" anywhere in the kart's template; empty when there is none.
std::vector<float> kartStepsFromTemplate() {
    const std::optional<std::string> text = engine::Resources().readText("Templates/Kart");
    if (!text) return {};
    // Parsing is told not to throw: broken text gives a discarded value, which is neither object
    // nor array, so the loop ends and the list is empty.
    std::vector<nlohmann::json> open{nlohmann::json::parse(*text, nullptr, false)};
    while (!open.empty()) {
        // Taken out of the stack before its children are pushed, as a push may move the stack's
        // storage.
        const nlohmann::json node = std::move(open.back());
        open.pop_back();
        if (node.is_object() && node.contains("XPReqList") && node["XPReqList"].is_array()) {
            std::vector<float> steps;
            // A step that is not a number counts as 0 rather than being dropped, so that the later
            // steps keep their positions.
            for (const nlohmann::json& step : node["XPReqList"])
                steps.push_back(step.is_number() ? step.get<float>() : 0.0f);
            return steps;
        }
        if (node.is_structured()) {
            for (const nlohmann::json& child : node) open.push_back(child);
        }
    }
    return {};
}

}  // namespace

float BalanceTable::purchasedKartXp(int purchases, const std::vector<float>& steps) {
    float xp = 0;
    // The gain depends on the XP reached so far, so purchases are added one at a time instead of
    // multiplied. No purchases give 0.
    for (int i = 0; i < purchases; ++i) xp += game::KartEvolution::upgradeGain(xp, steps);
    return xp;
}

const std::vector<BalanceTable::State>& BalanceTable::states() {
    static const std::vector<State> all{{"fresh", 0}, {"5", 5}, {"10", 10}};
    return all;
}

BalanceTable::Row BalanceTable::readRun(std::istream& trace) {
    Row row;
    nlohmann::json summary;
    long playFrame = -1;
    long resultFrame = -1;
    long lastFrame = 0;
    int wallEvents = 0;
    float crashDistance = 0;
    std::string line;
    while (std::getline(trace, line)) {
        // Lines that are not JSON objects are passed over, so other text in the output does no
        // harm.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object()) continue;
        const long frame = event.value("frame", 0L);
        lastFrame = std::max(lastFrame, frame);
        const std::string ev = event.value("ev", "");
        if (ev == "state") {
            const std::string to = event.value("to", "");
            // The first entry into Play starts the clock, and the first result after it stops it;
            // later ones change nothing.
            if (to == "Play" && playFrame < 0) playFrame = frame;
            if ((to == "Win" || to == "Lose") && playFrame >= 0 && resultFrame < 0)
                resultFrame = frame;
        } else if (ev == "wall") {
            ++wallEvents;
        } else if (ev == "crash") {
            crashDistance = event.value("distance", 0.0f);
        } else if (ev == "summary") {
            summary = event;
        }
    }
    // Play at frame 120 and Win at 1920 give 1800 / 60 = 30 seconds. A run without a result is
    // timed to the last frame in its trace.
    if (playFrame >= 0)
        row.seconds = static_cast<float>((resultFrame >= 0 ? resultFrame : lastFrame) - playFrame) /
                      kFramesPerSecond;
    row.walls = wallEvents;
    row.finishDistance = crashDistance;
    // The summary's figures take precedence; the walls and distance gathered from single events
    // stand in where it is missing or lacks them.
    if (summary.is_object()) {
        row.outcome = summary.value("outcome", row.outcome);
        row.money = summary.value("run_money", 0.0f);
        row.credited = summary.value("credited_money", 0.0f);
        row.xp = summary.value("kart_xp", 0.0f);
        row.kart = summary.value("kart_index", 0);
        row.walls = summary.value("walls_broken", row.walls);
        row.finishDistance = summary.value("finish_distance", row.finishDistance);
    }
    return row;
}

std::vector<std::string> BalanceTable::levelNames(const Options& options) {
    std::string list = game::DPManager().Levels;
    for (const PresetSetting& preset : options.presets) {
        const std::string* text = std::get_if<std::string>(&preset.value);
        // The last text value for the key wins, and a number given for it is ignored.
        if (preset.key == "levels" && text) list = *text;
    }
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        // Empty entries are dropped: "A,,B" gives A and B, and an empty list gives no names.
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::vector<std::string> BalanceTable::childArguments(const std::string& level, const State& state,
                                                      float kartXp, const std::string& savePath,
                                                      const Options& options) {
    std::vector<std::string> args{
        "--headless", "--autoplay", "--runs",
        "1",          "--seed",     std::to_string(options.seed ? *options.seed : kDefaultSeed),
        "--save",     savePath,     "--trace",
        "-"};
    if (options.frames) {
        args.push_back("--frames");
        args.push_back(std::to_string(*options.frames));
    }
    // Every other setting given on the command line (a wall-health list to try, say) applies to
    // every run; the level and the upgrades are the table's own.
    for (const PresetSetting& preset : options.presets) {
        if (choosesTheLevel(preset)) continue;
        args.push_back("--set");
        args.push_back(presetText(preset));
    }
    args.push_back("--set");
    // The list holds this one level, so index 0 below picks it.
    args.push_back("string:levels=" + level);
    args.push_back("--set");
    args.push_back("int:level=0");
    for (const char* id : kUpgradeIds) {
        args.push_back("--set");
        // For the state "5" the first of these is "int:IncKartUpLevel=5".
        args.push_back("int:Inc" + std::string(id) + "Level=" + std::to_string(state.upgradeLevel));
    }
    if (kartXp > 0) {
        args.push_back("--set");
        args.push_back("float:CurrentKartXP=" + std::to_string(kartXp));
    }
    return args;
}

BalanceTable::Row BalanceTable::play(const std::string& level, const State& state,
                                     const Options& options) {
    std::error_code ignored;
    // The process id and a running count keep apart the directories of tables made at the same
    // time and of rows within one table.
    const fs::path dir =
        fs::temp_directory_path(ignored) /
        ("orbkart-balance-" + std::to_string(::getpid()) + "-" + std::to_string(++runCount_));
    fs::create_directories(dir, ignored);
    // If the link cannot be read the path is empty, nothing is started and the row ends as
    // "error".
    std::string program = fs::read_symlink("/proc/self/exe", ignored).string();
    std::string output;
    const bool played =
        !program.empty() &&
        capture(program,
                childArguments(level, state, purchasedKartXp(state.upgradeLevel, kartSteps_),
                               (dir / "settings.db").string(), options),
                output);
    fs::remove_all(dir, ignored);
    std::istringstream trace(output);
    Row row = readRun(trace);
    // Set after the trace is read, so that a failed child shows as "error" whatever outcome its
    // trace gave.
    if (!played) row.outcome = "error";
    row.level = level;
    row.state = state.name;
    return row;
}

void BalanceTable::printHeader(std::FILE* out) {
    // The column widths match those in printRow(); change both together.
    std::fprintf(out, "%-8s %-8s %-7s %7s %8s %8s %8s %4s %5s %7s\n", "level", "upgrades",
                 "outcome", "seconds", "money", "credited", "xp", "kart", "walls", "finish");
}

void BalanceTable::printRow(std::FILE* out, const Row& r) {
    std::fprintf(out, "%-8s %-8s %-7s %7.1f %8.0f %8.0f %8.1f %4d %5d %7.1f\n", r.level.c_str(),
                 r.state.c_str(), r.outcome.c_str(), static_cast<double>(r.seconds),
                 static_cast<double>(r.money), static_cast<double>(r.credited),
                 static_cast<double>(r.xp), r.kart, r.walls, static_cast<double>(r.finishDistance));
}

int BalanceTable::run(const Options& options, std::FILE* out) {
    const std::vector<std::string> levels = levelNames(options);
    if (levels.empty()) {
        std::fprintf(stderr, "orbkart: --balance: the level list is empty\n");
        return 2;
    }
    // play() turns purchases into XP with these steps, so they are read before the first row.
    kartSteps_ = kartStepsFromTemplate();
    printHeader(out);
    for (const std::string& level : levels) {
        for (const State& state : states()) {
            printRow(out, play(level, state, options));
            // A row can take a while to play, so each is shown as soon as it is done, even when
            // the output is a file or pipe.
            std::fflush(out);
        }
    }
    // Rows marked "error" do not change the result; only an empty level list gives 2.
    return 0;
}

}  // namespace app
