/*
 * Starts the game binary as a child process and judges it from outside, by exit status, error
 * lines, trace records and the PNG it saves. Tests that need a picture go through shot(), which
 * runs on a virtual screen, and skip where xvfb-run is missing. Tests of refusals run with the
 * display variables removed, so they need no screen at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/BinaryFixture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProcessRun;

// Unsetting these hides the desktop of whoever runs the tests, so a workstation behaves like a
// build machine.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
// The fullscreen case expects a 1000x1000 picture, so its numbers and this screen size change
// together. With -a, xvfb-run picks a free display number.
constexpr const char* kVirtualDisplay = "xvfb-run -a -s '-screen 0 1000x1000x24'";

// A file that can't be opened reads as an empty string, so two missing files would compare equal:
// check for emptiness before comparing.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height from a PNG's header.
std::array<std::uint32_t, 2> pngSize(const fs::path& path) {
    const std::string png = bytesOf(path);
    // The height ends at byte 24. A shorter or missing file gives 0 by 0, which matches no size
    // the tests expect.
    if (png.size() < 24) return {0, 0};
    // PNG stores numbers high byte first: 00 00 03 E8 builds up as 0, 0, 3, then 3 * 256 + 232 =
    // 1000. Without the unsigned cast, E8 could widen as a negative number and set the upper bits.
    const auto word = [&png](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

bool haveVirtualDisplay() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

class WindowRunTest : public testing_support::BinaryFixture {
protected:
    // A fresh save per shot, so nothing but the seed and the input decides the picture.
    ProcessRun shot(const std::string& name, const std::string& args) {
        // A name may be used once per test; a second shot under it would open the save the first
        // one left.
        return run("--save " + (dir_ / (name + ".db")).string() + " --screenshot " +
                       (dir_ / (name + ".png")).string() + " " + args,
                   kVirtualDisplay);
    }
};

TEST_F(WindowRunTest, WithoutADisplayItSaysSoInOneLineAndExits2) {
    const ProcessRun r = run("--frames 5", kNoDisplay);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(r.errors.rfind("orbkart: no display", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("--headless"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("xvfb-run"), std::string::npos) << r.errors;
    EXPECT_TRUE(r.named("summary").empty()) << "no game ran unseen";
}

TEST_F(WindowRunTest, TheSameSeedAndInputDrawTheSameScreenshot) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "needs xvfb-run";
    std::string script = "{\"frame\": 10, \"press\": \"Start\"}\n";
    for (int frame = 20; frame < 50; ++frame)
        script += "{\"frame\": " + std::to_string(frame) + ", \"touch\": {\"dx\": 12}}\n";
    const std::string input = file("drive.jsonl", script);
    const std::string args = "--frames 80 --seed 4 --trace - --input " + input;
    const ProcessRun first = shot("first", args);
    const ProcessRun second = shot("second", args);
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(second.status, 0) << second.errors;
    const std::string picture = bytesOf(dir_ / "first.png");
    ASSERT_FALSE(picture.empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(picture == bytesOf(dir_ / "second.png")) << "the two shots differ";

    // The script and the seed reached the game, as they do headless.
    const auto states = first.named("state");
    ASSERT_FALSE(states.empty()) << first.output;
    EXPECT_EQ(states[0]["to"], "Play");
    EXPECT_EQ(states[0]["frame"], 10);
    const auto summary = first.named("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["seed"], 4);
    EXPECT_GT(summary[0]["widest_x"].get<double>(), 0.5) << "the scripted drag steered";

    // A shot a little later in the same run shows the kart further on.
    ASSERT_EQ(shot("later", "--frames 100 --seed 4 --input " + input).status, 0);
    // Twenty more frames must change the picture, so the match above can't come from a screen that
    // stands still.
    EXPECT_FALSE(picture == bytesOf(dir_ / "later.png"));
}

TEST_F(WindowRunTest, TheWindowOptionSetsTheSizeAndFullscreenTakesTheScreen) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "needs xvfb-run";
    struct Case {
        std::string name;
        std::string args;
        std::uint32_t width, height;
    };
    // The last case passes both options: the screen's 1000x1000 has to win over the 360x640 asked
    // for.
    for (const Case& c : {Case{"portrait", "--window 360x640", 360, 640},
                          Case{"landscape", "--window 500x300", 500, 300},
                          Case{"fullscreen", "--fullscreen --window 360x640", 1000, 1000}}) {
        SCOPED_TRACE(c.name);
        const ProcessRun r = shot(c.name, "--frames 3 " + c.args);
        ASSERT_EQ(r.status, 0) << r.errors;
        const auto drawn = pngSize(dir_ / (c.name + ".png"));
        EXPECT_EQ(drawn[0], c.width);
        EXPECT_EQ(drawn[1], c.height);
    }
}

TEST_F(WindowRunTest, RunsEndTheWindowWhenAskedForAndAShotShowsTheLastFrame) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "needs xvfb-run";
    // The r key replays, which ends a run; frames cap the window at 100.
    const std::string input = file("replays.jsonl",
                                   "{\"frame\": 5, \"key\": \"r\"}\n{\"frame\": 10, \"key\": "
                                   "\"r\"}\n");
    // Each r ends a run. With --runs 1 the press at frame 5 is the last thing needed, with --runs
    // 2 the one at frame 10; with no limit the frame cap ends a third run, hence three summaries.
    const struct {
        const char* name;
        const char* runs;
        std::size_t summaries;
    } cases[] = {{"one", "--runs 1", 1}, {"two", "--runs 2", 2}, {"unbounded", "", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun r = shot(c.name, std::string(c.runs) +
                                              " --window 90x160 --frames 100 --seed 2 --trace - "
                                              "--input " +
                                              input);
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.named("summary").size(), c.summaries) << r.output;
        EXPECT_EQ(pngSize(dir_ / (std::string(c.name) + ".png"))[0], 90u) << "the shot is written";
    }
}

TEST_F(WindowRunTest, ABadWindowSizeExitsWith2AndOneLine) {
    for (const char* size : {"0x600", "600", "600x", "x600", "12x-4", "99999x600", "600x600x2"}) {
        SCOPED_TRACE(size);
        const ProcessRun r = run(std::string("--frames 3 --window ") + size, kNoDisplay);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        // Having no display gives status 2 as well, so the message must mention --window to show
        // that the size was refused.
        EXPECT_NE(r.errors.find("--window"), std::string::npos) << r.errors;
    }
}

}  // namespace
