#pragma once

#include <string>

#include "engine/store/SettingsBackend.h"

namespace engine {

// Saved settings in the browser's localStorage, one item per key under "<prefix><key>", the value
// written as SettingText. localStorage writes before it returns, so a value it acknowledges
// survives the tab being closed at once (IndexedDB-backed files write back later and may not).
// An item that does not read as a value of its type is kept aside under "<prefix>damaged/<key>"
// and dropped, so the default takes its place. A browser that refuses storage (private modes, a
// full quota) leaves the game running on the values in memory.
class LocalStorageSettingsBackend final : public SettingsBackend {
public:
    // "orbkart/" for the game.
    explicit LocalStorageSettingsBackend(std::string prefix);

    // Whether this environment has a localStorage at all (node has none).
    static bool available();

    std::map<std::string, SettingValue, std::less<>> loadAll() override;
    WriteOutcome write(const std::string& key, const SettingValue& value) override;
    void deleteAll() override;

private:
    void reportOnce(bool& reported, const std::string& message);

    std::string prefix_;
    bool reportedRefusal_ = false;
    bool reportedRemoval_ = false;
};

}  // namespace engine
