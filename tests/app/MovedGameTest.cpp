#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A copy of the game in a folder of its own reads the resources beside it, not those of the place
// it was built from: with its first level taken away, it names the missing file in its own folder.
TEST(MovedGameTest, ReadsTheResourcesBesideItself) {
    const fs::path dir = fs::temp_directory_path() / ("orbkart-moved-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(ORBKART_BINARY, dir / "orbkart");
    fs::copy(fs::path(ORBKART_SOURCE_DIR) / "resources", dir / "resources",
             fs::copy_options::recursive);
    fs::permissions(dir / "orbkart", fs::perms::owner_exec, fs::perm_options::add);
    const fs::path missing = dir / "resources" / "Levels" / "Level_1.json";
    fs::remove(missing);

    const std::string command = "cd / && env -u ORBKART_RESOURCES " + (dir / "orbkart").string() +
                                " --headless --frames 60 --seed 3 --save " +
                                (dir / "settings.db").string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int raw = std::system(command.c_str());
    // The missing level ends the run as a failure, naming the file where it was looked for.
    const bool failedPlainly = WIFEXITED(raw) && WEXITSTATUS(raw) == 2;
    std::string output;
    if (FILE* f = std::fopen((dir / "out.txt").c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, f)) output += buffer;
        std::fclose(f);
    }
    fs::remove_all(dir);
    EXPECT_TRUE(failedPlainly) << output;
    EXPECT_NE(output.find(missing.string() + ": resource file not found"), std::string::npos)
        << output;
}

}  // namespace
