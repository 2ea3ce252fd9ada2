#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/SettingsBackend.h"

namespace app {

// A saved setting given on the command line, stored before the first scene load.
struct PresetSetting {
    std::string key;
    engine::SettingValue value;
};

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool balance = false;
    // Headless runs play one unless told; a window plays on until closed unless told.
    std::optional<int> runs;
    std::optional<long> frames;
    std::string inputPath;
    std::optional<std::uint64_t> seed;
    std::string savePath;
    std::vector<PresetSetting> presets;
    std::string tracePath;
    std::string screenshotPath;
    std::string scene = "Game";
    // Window mode: a phone-shaped portrait window unless given, or the whole screen.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
};

}  // namespace app
