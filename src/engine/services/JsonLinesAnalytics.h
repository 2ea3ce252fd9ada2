#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/services/Analytics.h"

namespace engine {

// The default analytics service: appends each report as one JSON line to a file. When the file
// would pass its size limit it becomes the one previous file (".1") and a new one is begun. A
// file that cannot be written costs one warning; reports are then dropped quietly, and the game
// never waits for or hears of it.
class JsonLinesAnalytics final : public AnalyticsSink {
public:
    static constexpr std::uintmax_t kDefaultSizeLimit = 1024 * 1024;

    explicit JsonLinesAnalytics(std::filesystem::path path,
                                std::uintmax_t sizeLimit = kDefaultSizeLimit);

    bool report(const AnalyticsEvent& event) override;

    // The one previous file kept by rotation.
    static std::filesystem::path previousFileOf(const std::filesystem::path& path);

private:
    bool open();
    bool rotate();
    void giveUp(const std::string& reason);

    std::filesystem::path path_;
    std::uintmax_t sizeLimit_;
    std::ofstream file_;
    std::uintmax_t size_ = 0;
    bool failed_ = false;
};

}  // namespace engine
