#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/Log.h"

namespace fuzz {

// A private directory that holds the file each input is written to: under
// $ORBKART_FUZZ_SCRATCH when set (scripts/fuzz.sh points it into its work directory, which it
// removes), else in memory where the system offers it. The fuzzer ends the process without
// running destructors, so nothing here cleans up. The log stays quiet, as thousands of inputs a
// second go by.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        engine::Log::setConsoleEnabled(false);
        const char* asked = std::getenv("ORBKART_FUZZ_SCRATCH");
        const std::filesystem::path base = asked && *asked ? std::filesystem::path(asked)
                                           : std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("orbkart-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

// Writes the input to `relative` under the scratch directory and gives its full path.
inline std::string writeInput(const std::string& relative, const std::uint8_t* data,
                              std::size_t size) {
    const std::filesystem::path path = scratchDirectory() / relative;
    std::filesystem::create_directories(path.parent_path());
    // It may be a link to a shipped file, which must stay as it is.
    std::filesystem::remove(path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path.string();
}

}  // namespace fuzz
