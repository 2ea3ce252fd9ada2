/*
 * Checks the path chosen for the settings file under different values of two environment
 * variables. Each case sets both through a guard that restores them at the end of the loop body,
 * then compares the path and whether a warning was logged.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/SqliteSettingsBackend.h"

namespace {

// Puts environment variables back as they were.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The value is copied before the change, as the pointer from getenv may not outlive
        // setenv. An empty optional means the variable was not set, which differs from set but
        // empty.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Undone in reverse, so a name set twice ends at its first value: going from x to y to z
        // saves x, y and restores y, then x.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SettingsDefaultPathTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative data directory falls back to the home directory, and with
    // neither the path is relative.
    const Case cases[] = {
        {"/data", "/home/p", "/data/kartgame/settings.db"},
        {nullptr, "/home/p", "/home/p/.local/share/kartgame/settings.db"},
        {"", "/home/p", "/home/p/.local/share/kartgame/settings.db"},
        {"relative/data", "/home/p", "/home/p/.local/share/kartgame/settings.db"},
        {nullptr, nullptr, "kartgame/settings.db"},
    };
    engine::Log::setConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment environment;
        environment.set("XDG_DATA_HOME", c.dataHome);
        environment.set("HOME", c.home);
        // A new recorder for each case keeps an earlier warning from counting here.
        engine::LogRecorder log;
        EXPECT_EQ(engine::SqliteSettingsBackend::defaultPath("kartgame"),
                  std::filesystem::path(c.expected));
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "HOME"), c.home == nullptr);
    }
    engine::Log::setConsoleEnabled(true);
}

}  // namespace
