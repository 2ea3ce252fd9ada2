/*
 * Turns each report into one line of JSON and appends it to a file that is opened at the first
 * report. The running size decides when the file is moved aside and a new one begun. Any failure
 * to open, move or write ends in giveUp, whose flag makes later reports return false at once, so
 * the warning is given once.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string jsonLineOf(const AnalyticsEvent& event) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& parameter : event.parameters) {
        auto& slot = parameters[parameter.first];
        // The visit keeps the value's type: text becomes a JSON string, an int a number. A
        // repeated name overwrites the earlier value.
        std::visit([&slot](const auto& v) { slot = v; }, parameter.second);
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const nlohmann::ordered_json line = {
        {"event", event.name},
        {"time", std::chrono::duration_cast<std::chrono::seconds>(now).count()},
        {"parameters", parameters}};
    // Indent -1 keeps the object on one line. Without the replace handler, dump would throw on
    // text that is not valid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(fs::path path, std::uintmax_t sizeLimit)
    : path_(std::move(path)), sizeLimit_(sizeLimit) {}

fs::path JsonLinesAnalytics::previousFileOf(const fs::path& path) {
    fs::path previous = path;
    previous += ".1";
    return previous;
}

bool JsonLinesAnalytics::report(const AnalyticsEvent& event) {
    if (failed_ || (!file_.is_open() && !open())) return false;
    const std::string line = jsonLineOf(event);
    // With a limit of 100, a file of 90 bytes and a line of 20 rotate first. An empty file takes
    // even a line over the limit, since moving it aside would gain no room.
    if (size_ > 0 && size_ + line.size() > sizeLimit_ && !rotate()) return false;
    file_ << line;
    // Flushing now makes a failed write show in the stream's state before the line is counted.
    file_.flush();
    if (!file_) {
        giveUp("a write failed");
        return false;
    }
    size_ += line.size();
    return true;
}

bool JsonLinesAnalytics::open() {
    std::error_code error;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), error);
    // Opening a FIFO for writing waits for a reader, for ever if none comes.
    const fs::file_status status = fs::status(path_, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        giveUp("it is not a regular file");
        return false;
    }
    file_.open(path_, std::ios::app | std::ios::binary);
    if (!file_) {
        giveUp(error ? error.message() : "it cannot be opened for appending");
        return false;
    }
    // Appending keeps what earlier runs wrote, so that counts towards the limit too.
    size_ = fs::file_size(path_, error);
    if (error) size_ = 0;
    return true;
}

bool JsonLinesAnalytics::rotate() {
    // Closed first because open() uses the same stream, and opening one that is still open fails.
    file_.close();
    std::error_code error;
    fs::rename(path_, previousFileOf(path_), error);  // replaces the older previous file
    if (error) {
        giveUp("it cannot be moved aside at its size limit: " + error.message());
        return false;
    }
    return open();
}

void JsonLinesAnalytics::giveUp(const std::string& reason) {
    failed_ = true;
    file_.close();
    Log::warning("Analytics file '" + path_.string() + "' cannot be written (" + reason +
                 "); analytics reports are dropped from now on");
}

}  // namespace engine
