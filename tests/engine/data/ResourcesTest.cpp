/*
 * Checks how a resource name becomes a file path, where the default root comes from, and what
 * reading text or JSON gives when the file is good, missing, empty, broken or changed since the
 * last load. The file tests share a fixture that fills a temporary directory and makes it the
 * root. Each failure is expected twice over: as an empty result and as a logged error that begins
 * with the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/data/Resources.h"
#include "engine/services/Log.h"

namespace {

using engine::LogLevel;
using engine::LogRecorder;
using engine::Resources;

namespace fs = std::filesystem;

// A root with or without its trailing slash must give the same form of path, with no doubled
// slash.
TEST(ResourcesTest, MapsResourcePathsToJsonFilesUnderTheRoot) {
    Resources resources;
    resources.setRoot("/data");
    EXPECT_EQ(resources.pathOf("Levels/Level_3"), "/data/Levels/Level_3.json");
    resources.setRoot("/data/");
    EXPECT_EQ(resources.pathOf("Scenes/Game"), "/data/Scenes/Game.json");
}

TEST(ResourcesTest, RootComesFromTheEnvironmentElseBesideTheProgram) {
    const char* previous = std::getenv("ORBKART_RESOURCES");
    // The text is copied because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;

    setenv("ORBKART_RESOURCES", "/elsewhere", 1);
    // The environment is read for a newly made object, so each check constructs its own.
    EXPECT_EQ(Resources().root(), "/elsewhere");
    unsetenv("ORBKART_RESOURCES");
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Resources().root(), (program.parent_path() / "resources").string());

    // If the variable was absent at the start, the unsetenv above has already put that back.
    if (saved) setenv("ORBKART_RESOURCES", saved->c_str(), 1);
}

class ResourcesFilesTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    void SetUp() override {
        root = fs::temp_directory_path() / ("orbkart_resources_" + std::to_string(getpid()));
        // A directory with a resource's file name exists but has no text to read, which sets
        // "cannot be read" apart from "not found".
        fs::create_directories(root / "Dir.json");
        std::ofstream(root / "Empty.json").flush();
        std::ofstream(root / "Text.json") << "{\"a\": 1}";
        resources.setRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    Resources resources;
};

TEST_F(ResourcesFilesTest, ReadsTheWholeText) {
    EXPECT_EQ(resources.readText("Text"), "{\"a\": 1}");
}

TEST_F(ResourcesFilesTest, MissingUnreadableAndEmptyFilesAreReportedByPath) {
    struct Case {
        const char* resource;
        const char* problem;
    };
    for (const Case& c :
         {Case{"Nowhere", "not found"}, Case{"Dir", "cannot be read"}, Case{"Empty", "is empty"}}) {
        // A recorder for each case keeps an earlier case's error from satisfying this one.
        LogRecorder log;
        EXPECT_FALSE(resources.readText(c.resource)) << c.resource;
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 resources.pathOf(c.resource) + ": resource file " + c.problem))
            << c.resource;
    }
}

// What a file holds at each load, and what that load must give: the document's "a", or the error
// it logs. The documents are kept between loads, but never in place of what the file now says.
TEST_F(ResourcesFilesTest, EachLoadGivesWhatTheFileHoldsThenOrItsError) {
    struct Step {
        const char* text;  // null: the file is gone
        int a;             // when it parses
        const char* error;
    };
    const fs::path file = root / "Doc.json";
    // The order matters, since each step depends on what the one before left behind. Going from 1
    // to 2 keeps the text the same length, so size alone cannot reveal the change; the broken text
    // comes twice because its error must be logged at each load; and the last step must recover
    // after the file was gone.
    for (const Step& step :
         {Step{"{\"a\": 1}", 1, nullptr}, Step{"{\"a\": 1}", 1, nullptr},
          Step{"{\"a\": 2}", 2, nullptr}, Step{"{\"a\": ", 0, "invalid JSON"},
          Step{"{\"a\": ", 0, "invalid JSON"}, Step{"{\"a\": 3}", 3, nullptr},
          Step{nullptr, 0, "resource file not found"}, Step{"{\"a\": 3}", 3, nullptr}}) {
        const std::string label = step.text ? step.text : "(gone)";
        if (step.text) {
            std::ofstream(file) << step.text;
        } else {
            fs::remove(file);
        }
        LogRecorder log;
        const auto document = resources.readJson("Doc");
        if (step.error) {
            EXPECT_FALSE(document) << label;
            EXPECT_TRUE(log.contains(LogLevel::Error,
                                     resources.pathOf("Doc") + ": " + std::string(step.error)))
                << label;
        } else {
            ASSERT_TRUE(document) << label;
            EXPECT_EQ(document->at("a").get<int>(), step.a) << label;
        }
    }
}

// The same file under another root is another document.
TEST_F(ResourcesFilesTest, AnotherRootGivesItsOwnDocument) {
    // The second root lies inside the first, so TearDown removes both.
    const fs::path other = root / "Other";
    fs::create_directories(other);
    std::ofstream(other / "Text.json") << "{\"a\": 5}";
    const auto first = resources.readJson("Text");
    resources.setRoot(other.string());
    const auto second = resources.readJson("Text");
    // The first document is read only after the root has changed and the second is loaded, so it
    // must have stayed usable through both.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->at("a").get<int>(), 1);
    EXPECT_EQ(second->at("a").get<int>(), 5);
}

}  // namespace
