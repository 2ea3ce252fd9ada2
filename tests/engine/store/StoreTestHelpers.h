/*
 * Helpers that open settings on a SQLite file and count a log recorder's lines of one level.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/services/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"

namespace enginetest {

// The Settings owns the backend, so releasing the returned pointer ends both.
inline std::unique_ptr<engine::Settings> openSettings(const std::filesystem::path& path) {
    return std::make_unique<engine::Settings>(
        std::make_unique<engine::SqliteSettingsBackend>(path));
}

inline std::size_t countLines(const engine::LogRecorder& log, engine::LogLevel level) {
    // count_if returns a signed count; the cast lets callers compare it with unsigned ones.
    return static_cast<std::size_t>(std::count_if(log.lines.begin(), log.lines.end(),
                                                  [&](const auto& l) { return l.level == level; }));
}

}  // namespace enginetest
