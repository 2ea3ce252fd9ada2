#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;

// One change to the saved settings: a key set to a value, or every key wiped.
struct SettingChange {
    enum class Kind { Set, WipeAll };
    Kind kind = Kind::Set;
    std::string key;
    SettingValue value;

    static SettingChange set(std::string key, SettingValue value) {
        return {Kind::Set, std::move(key), std::move(value)};
    }
    static SettingChange wipeAll() { return {Kind::WipeAll, {}, {}}; }
    bool operator==(const SettingChange&) const = default;
};

// Whether a write reached the store, and if not, why.
struct WriteOutcome {
    bool stored = true;
    std::string reason;
};

// Where saved settings persist. A backend reports its own failures in the log, once per kind of
// failure rather than once per write; the values live on in memory all the same.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Every stored key with its value.
    virtual std::map<std::string, SettingValue, std::less<>> loadAll() = 0;
    // Stores the changes in their order, all of them or none, durably when it reports them
    // stored. A store another program holds is waited for at most `waitMilliseconds`.
    virtual WriteOutcome commit(const std::vector<SettingChange>& changes,
                                int waitMilliseconds) = 0;
};

}  // namespace engine
