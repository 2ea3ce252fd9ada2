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

// The saved settings: typed values under case-sensitive keys. Reads come from memory; a write
// changes memory at once and goes through to the backend, alone or with the others of its
// group. A write the backend could not store stays in memory and is tried again, in order with
// every later one, at the next write, at every frame and when the settings close. No frame waits
// for a busy store longer than kFrameWaitMilliseconds.
class Settings {
public:
    static constexpr int kFrameWaitMilliseconds = 30;
    // Closing waits longer: nothing is drawn any more, and what is unsaved then is lost.
    static constexpr int kCloseWaitMilliseconds = 3000;

    // Writes made while one is alive reach the store together, or not at all, when the
    // outermost one ends.
    class Group {
    public:
        explicit Group(Settings& settings);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Settings& settings_;
    };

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

    // A new frame may wait for the store again; unsaved changes are tried once more.
    void beginFrame();
    // Tries the unsaved changes with what is left of this frame's wait.
    void retryUnsaved();
    // The last try, waiting up to kCloseWaitMilliseconds.
    void saveBeforeClose();
    bool hasUnsaved() const { return !pending_.empty(); }

    // Hears what became of every change: that it is stored (once, when it lands), or why it is
    // not (once per change, however often it is tried again). The trace records them.
    using WriteListener =
        std::function<void(const SettingChange& change, const WriteOutcome& outcome)>;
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
    void queue(SettingChange change);
    void forgetUnsaved(std::string_view key);
    // Commits every unsaved change at once, unless a group is still open.
    void commitPending(int waitMilliseconds);
    void tell(const SettingChange& change, const WriteOutcome& outcome) const;

    std::unique_ptr<SettingsBackend> backend_;
    std::unordered_map<std::string, SettingValue, KeyHash, std::equal_to<>> values_;
    // Changes in memory that have not reached the backend yet, oldest first; a wipe is always
    // the first, since it makes every change before it moot.
    std::vector<SettingChange> pending_;
    // Whether the failure of each pending change has been told.
    std::vector<bool> failureTold_;
    int openGroups_ = 0;
    int waitLeftMilliseconds_ = kFrameWaitMilliseconds;
    WriteListener listener_;
};

}  // namespace engine
