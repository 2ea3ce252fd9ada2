/*
 * Kills a process that is writing settings at a random moment and checks that no write it had
 * reported as done is lost. The child writes numbered keys and a counter and reports progress
 * through a pipe; the parent kills it, reads the last report and compares it with what a fresh
 * backend loads. The rounds share one store, so each child also has to open what the last kill
 * left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/services/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "engine/store/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::LogRecorder;
using engine::Settings;
using engine::SqliteSettingsBackend;

// Writes "k<i>" = i and then "n" = i for i = 0, 1, 2... (resuming after the stored "n"). After
// each write returns, sends down the pipe how many writes of that sequence are done. Runs until
// killed.
[[noreturn]] void writeForever(const fs::path& path, int ackPipe) {
    engine::Log::setConsoleEnabled(false);
    Settings settings(std::make_unique<SqliteSettingsBackend>(path));
    const auto acknowledge = [ackPipe](std::int64_t done) {
        if (write(ackPipe, &done, sizeof done) != sizeof done) _exit(1);
    };
    for (int i = settings.getInt("n", -1) + 1;; ++i) {
        settings.setInt("k" + std::to_string(i), i);
        // Two writes belong to each i: for i = 3, "k3" makes the count 7 and "n" makes it 8.
        acknowledge(2 * std::int64_t{i} + 1);
        settings.setInt("n", i);
        acknowledge(2 * std::int64_t{i} + 2);
    }
}

// How many writes the child acknowledged (0 when it sent nothing).
std::int64_t writesAcknowledged(int ackPipe) {
    std::int64_t done = 0;
    std::int64_t received;
    while (read(ackPipe, &received, sizeof received) == sizeof received) done = received;
    // The loop ends when the pipe is drained and no write end remains open, so the last number
    // received is the highest.
    return done;
}

TEST(SettingsDurabilityTest, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    enginetest::TempDirectory dir;
    const fs::path path = dir.path() / "settings.db";
    const unsigned seed = std::random_device{}();
    // The seed is shown on failure so that the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 60000);

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ack[0]);
            writeForever(path, ack[1]);
        }
        // Without closing the parent's copy of the write end, the reading below would wait forever
        // after the child is dead.
        close(ack[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        const std::int64_t done = writesAcknowledged(ack[0]);
        close(ack[0]);

        // Opening the store after a kill must need no warning or repair worth a line.
        LogRecorder log;
        const auto stored = SqliteSettingsBackend(path).loadAll();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0].text;
        const auto intAt = [&](const std::string& key) {
            auto it = stored.find(key);
            return it == stored.end() ? -1 : std::get<int>(it->second);
        };
        const int counter = intAt("n");
        // With 7 writes done, "n" = 3 is not yet confirmed, so the counter must be at least 7 / 2
        // - 1 = 2; with none done the bound is -1, the value for a missing key. It may be higher,
        // as a write can land just before its report is sent.
        ASSERT_GE(counter, done / 2 - 1);
        // Every "k<i>" acknowledged, and every one up to the counter, which was written first.
        const std::int64_t lastKey = std::max<std::int64_t>(counter, (done + 1) / 2 - 1);
        for (std::int64_t i = 0; i <= lastKey; ++i) {
            ASSERT_EQ(intAt("k" + std::to_string(i)), i) << "k" << i;
        }
    }
}

}  // namespace
