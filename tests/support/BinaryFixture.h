#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

// What one run of the game binary left behind.
struct ProcessRun {
    int status = -1;
    std::vector<nlohmann::json> events;  // stdout lines that are JSON
    std::string output;                  // everything on stdout
    std::string errors;                  // stderr
    std::vector<nlohmann::json> named(const std::string& ev) const;
};

// Runs the game binary in a private temporary folder, removed afterwards.
class BinaryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name, const std::string& text);
    // Runs the binary with a private save file unless the arguments name one; `launcher` goes in
    // front of the binary (an environment change, a display server).
    ProcessRun run(const std::string& args, const std::string& launcher = "");

    std::filesystem::path dir_;
};

}  // namespace testing_support
