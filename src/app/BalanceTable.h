#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// `--headless --balance`: plays every level with the autoplay driver at a few upgrade states and
// prints one table row per level and state. Each run is a child process of this program with its
// own temporary saved settings (so the user's save is never touched and no run inherits another's
// state), fixed seed, and its trace on a pipe, from which the row is read.
class BalanceTable {
public:
    struct State {
        const char* name;
        int upgradeLevel;  // of every upgrade
    };
    static const std::vector<State>& states();

    struct Row {
        std::string level;
        std::string state;
        std::string outcome = "none";
        float seconds = 0;   // from Start to the result (the state's change to Win or Lose)
        float money = 0;     // picked up during the run
        float credited = 0;  // added to the saved money
        float xp = 0;
        int kart = 0;
        int walls = 0;             // finish walls broken
        float finishDistance = 0;  // how far along the finish road the kart stopped
    };

    // The row's results from a run's JSON-lines trace. Walls and finish distance come from the
    // summary's "walls_broken" and "finish_distance" when it has them; otherwise from the count of
    // "wall" events and the distance of the "crash" event; 0 when neither is there.
    static Row readRun(std::istream& trace);

    // The levels to play: the stored "levels" list given with --set, else the game's default.
    static std::vector<std::string> levelNames(const Options& options);

    // The experience `purchases` kart upgrades bought one after the other from a fresh kart
    // would have given, on the kart's evolution steps.
    static float purchasedKartXp(int purchases, const std::vector<float>& steps);

    // The child's command line after the program name; a state with upgrades also starts with
    // the kart experience `kartXp` those purchases gave.
    static std::vector<std::string> childArguments(const std::string& level, const State& state,
                                                   float kartXp, const std::string& savePath,
                                                   const Options& options);

    // Plays the runs and prints the table to `out`; returns the process exit status.
    int run(const Options& options, std::FILE* out);

private:
    Row play(const std::string& level, const State& state, const Options& options);
    static void printHeader(std::FILE* out);
    static void printRow(std::FILE* out, const Row& row);

    int runCount_ = 0;
    std::vector<float> kartSteps_;  // the kart's evolution steps, from its template
};

}  // namespace app
