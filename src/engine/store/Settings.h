#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/SettingsBackend.h"

namespace engine {

// The saved settings: typed values under case-sensitive keys. Reads come from memory; writes go
// through to the backend at once. A write the backend could not store stays in memory and is
// tried again before the next write and when the settings close.
class Settings {
public:
    // Without a backend nothing outlives the process (tests).
    explicit Settings(std::unique_ptr<SettingsBackend> backend = nullptr);
    ~Settings();

    // An absent key, or one stored with another type, yields the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    // A value that is not finite is kept for this session only, with a warning.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    // Hears every write with what became of it: stored, or why not (the trace records them). A
    // value stored on a later attempt is heard again, as stored.
    using WriteListener = std::function<void(const std::string& key, const SettingValue& value,
                                             const WriteOutcome& outcome)>;
    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

private:
    // Hashes a std::string and a std::string_view alike, so reads look keys up without building
    // a string. Reads are hot: stats are derived from settings each time they are asked for.
    // Deliberately not noexcept: libstdc++ then keeps each key's hash in its node instead of
    // hashing the neighbouring key again on every lookup (about a third faster).
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    template <class T>
    const T* find(std::string_view key) const;
    void store(std::string_view key, SettingValue value);
    WriteOutcome persist(const std::string& key, const SettingValue& value);
    void retryUnsaved();
    void forgetUnsaved(std::string_view key);

    std::unique_ptr<SettingsBackend> backend_;
    std::unordered_map<std::string, SettingValue, KeyHash, std::equal_to<>> values_;
    // Keys whose value in memory has not reached the backend yet.
    std::vector<std::string> unsaved_;
    WriteListener listener_;
};

}  // namespace engine
