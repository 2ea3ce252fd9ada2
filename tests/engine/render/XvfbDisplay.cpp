/*
 * Gives tests an X display by starting an Xvfb process and exporting its number through $DISPLAY
 * when that variable is unset or empty. server_ tells whether this object owns a process: it stays
 * -1 when an existing display is kept, so stop() then leaves $DISPLAY alone. A failed pipe, spawn
 * or start-up is recorded in error_ and not thrown.
 */
#include "engine/render/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine::testing {

namespace {
constexpr int kStartTimeoutMs = 5000;
}

XvfbDisplay::XvfbDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;
    start();
}

XvfbDisplay::~XvfbDisplay() {
    stop();
}

void XvfbDisplay::start() {
    // With -displayfd the server picks a free display itself and writes its number to the pipe
    // once it accepts connections.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string writeEnd = std::to_string(pipeEnds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd",   writeEnd,    "-screen",
                                  "0",    "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end; otherwise read() could not see end of file when
    // the server exits early.
    close(pipeEnds[1]);
    if (spawned != 0) {
        server_ = -1;
        close(pipeEnds[0]);
        error_ = std::string("cannot run Xvfb: ") + std::strerror(spawned);
        return;
    }

    std::string number;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char c = 0;
    // Ends at the newline, at end of file or after five seconds without a byte. "99\n" gives
    // $DISPLAY ":99".
    while (poll(&readable, 1, kStartTimeoutMs) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display";
        stop();
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

void XvfbDisplay::stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
    unsetenv("DISPLAY");
}

}  // namespace engine::testing
