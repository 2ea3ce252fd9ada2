#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;

// Where saved settings persist. Every write must be durable when the call returns.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Every stored key with its value.
    virtual std::map<std::string, SettingValue, std::less<>> loadAll() = 0;
    // False when the value could not be persisted (it is kept in memory all the same).
    virtual bool write(const std::string& key, const SettingValue& value) = 0;
    virtual bool deleteAll() = 0;
};

// The saved settings: typed values under case-sensitive keys. Reads come from memory; writes go
// through to the backend at once.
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
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    // Hears every write (the trace records them).
    using WriteListener = std::function<void(const std::string& key, const SettingValue& value)>;
    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

private:
    void store(std::string_view key, SettingValue value);

    std::unique_ptr<SettingsBackend> backend_;
    std::map<std::string, SettingValue, std::less<>> values_;
    WriteListener listener_;
};

}  // namespace engine
