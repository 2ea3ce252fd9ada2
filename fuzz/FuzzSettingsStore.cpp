// Arbitrary bytes as the saved-settings file: opening, reading and writing must keep the game
// going, moving the file aside when it is not a store.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "FuzzFiles.h"
#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::scratchDirectory() / "store";
    std::filesystem::remove_all(dir);
    const std::string path = fuzz::writeInput("store/settings.db", data, size);
    {
        engine::Settings settings(std::make_unique<engine::SqliteSettingsBackend>(path, 0));
        settings.setInt("level", settings.getInt("level") + 1);
        settings.setFloat("Currency", settings.getFloat("Currency") + 1.0f);
        settings.getString("levels");
    }
    engine::Settings reopened(std::make_unique<engine::SqliteSettingsBackend>(path, 0));
    reopened.deleteAll();
    return 0;
}
