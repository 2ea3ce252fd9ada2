#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;

// Whether a write reached the store, and if not, why.
struct WriteOutcome {
    bool stored = true;
    std::string reason;
};

// Where saved settings persist. Every write must be durable when it reports itself stored. A
// backend reports its own failures in the log, once per kind of failure rather than once per
// write; the values live on in memory all the same.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Every stored key with its value.
    virtual std::map<std::string, SettingValue, std::less<>> loadAll() = 0;
    virtual WriteOutcome write(const std::string& key, const SettingValue& value) = 0;
    virtual void deleteAll() = 0;
};

}  // namespace engine
