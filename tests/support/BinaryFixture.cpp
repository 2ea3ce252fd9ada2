/*
 * Runs the game binary as a child process and gathers its exit code, output, JSON events and
 * errors. SetUp makes a folder for the test, file() and run() write into it, and TearDown deletes
 * it with everything inside.
 */
#include "support/BinaryFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;

std::vector<nlohmann::json> ProcessRun::named(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events) {
        // An event without an "ev" key counts as having an empty name, so it is left out of a
        // search for a real one.
        if (e.value("ev", "") == ev) out.push_back(e);
    }
    return out;
}

void BinaryFixture::SetUp() {
    // The process id and the test name keep test processes that run at the same time in separate
    // folders.
    dir_ = fs::temp_directory_path() /
           ("orbkart-run-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
}

void BinaryFixture::TearDown() {
    fs::remove_all(dir_);
}

std::string BinaryFixture::file(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the path is returned.
    std::ofstream(p) << text;
    return p.string();
}

ProcessRun BinaryFixture::run(const std::string& args, const std::string& launcher) {
    // Games run side by side in one test (a second copy on one save) each keep their own errors.
    static std::atomic<int> runCount{0};
    const std::string errPath = (dir_ / ("stderr-" + std::to_string(runCount++) + ".txt")).string();
    std::string command = launcher + (launcher.empty() ? "" : " ") + ORBKART_BINARY + " " + args;
    // Runs of one test share this default save, so a second run sees what the first stored.
    if (args.find("--save") == std::string::npos)
        command += " --save " + (dir_ / "settings.db").string();
    // The pipe carries stdout alone, so stderr goes to a file.
    command += " 2>" + errPath;
    ProcessRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    // Output longer than the buffer arrives in pieces and is joined again in r.output.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int raw = ::pclose(pipe);
    // The raw value is a wait status, not the exit code; a process ended by a signal gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::size_t start = 0;
    while (start < r.output.size()) {
        const std::size_t end = r.output.find('\n', start);
        const std::string line = r.output.substr(start, end - start);
        // With exceptions off, a line that is not JSON comes back as discarded and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) r.events.push_back(j);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::ifstream err(errPath);
    r.errors.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

}  // namespace testing_support
