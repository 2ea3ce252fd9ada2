#pragma once

#include <string>
#include <vector>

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
    // localStorage stores one item at a time: a list of several changes is first stored whole as
    // one item, which a visit cut short before the list is applied finds and applies at its
    // start, so the list lands all or not at all.
    WriteOutcome commit(const std::vector<SettingChange>& changes, int waitMilliseconds) override;

private:
    void reportOnce(bool& reported, const std::string& message);
    bool apply(const SettingChange& change);
    bool wipeAll();
    // Applies the list a visit left unapplied, if any.
    void finishLeftList();

    std::string prefix_;
    bool reportedRefusal_ = false;
    bool reportedRemoval_ = false;
};

}  // namespace engine
