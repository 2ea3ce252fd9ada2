#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh save (and the analytics file beside it) in a folder of its own, so every repetition
// plays the same runs; removed again at the end.
class ScratchSave {
public:
    ScratchSave()
        : folder_(std::filesystem::temp_directory_path() /
                  ("orbkart-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchSave() { std::filesystem::remove_all(folder_); }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;
    std::string path() const { return (folder_ / "settings.db").string(); }

private:
    std::filesystem::path folder_;
};
