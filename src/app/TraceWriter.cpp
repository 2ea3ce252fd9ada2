/*
 * Turns trace events and log messages into JSON lines on one stream. Both kinds go through event,
 * which drops them until open or attach has set the stream. Only a file that open itself opened is
 * closed at the end.
 */
#include "app/TraceWriter.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"

namespace app {

namespace {

// Floats are written with the digits they were computed with, not their double expansion.
double shortFloat(float v) {
    char buffer[32];
    // 0.1f widened to double would print as 0.10000000149011612; going through seven significant
    // digits gives 0.1.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return std::strtod(buffer, nullptr);
}

// Frame 0 stands in while no engine context exists, so lines can be written before it does.
std::uint64_t currentFrame() {
    return engine::context::exists() ? engine::context::time().frameCount() : 0;
}

}  // namespace

bool TraceWriter::open(const std::string& path) {
    if (path == "-") {
        attach(stdout);
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

TraceWriter::~TraceWriter() {
    if (ownsFile_) std::fclose(out_);
}

void TraceWriter::event(std::string_view name, std::initializer_list<engine::TraceField> fields) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["frame"] = currentFrame();
    line["ev"] = name;
    for (const engine::TraceField& field : fields) {
        auto& slot = line[std::string(field.name)];
        std::visit(
            [&slot](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) {
                    slot = shortFloat(v);
                } else {
                    slot = v;
                }
            },
            field.value);
    }
    // Invalid UTF-8 is replaced, because dump would otherwise throw on it.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(out_, "%s\n", text.c_str());
    // Flushing each line brings a write error out at once; failed_ then stays set.
    if (std::fflush(out_) != 0 || std::ferror(out_)) failed_ = true;
}

void TraceWriter::write(engine::LogLevel level, std::string_view text) {
    event("log", {{"level", std::string_view(engine::logLevelName(level))}, {"text", text}});
}

}  // namespace app
