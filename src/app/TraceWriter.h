#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace app {

// Writes trace events and log lines as JSON lines, each with the frame number and "ev".
class TraceWriter final : public engine::TraceSink, public engine::LogSink {
public:
    // "-" writes to standard output. False when the file cannot be opened.
    bool open(const std::string& path);
    // Writes to a stream someone else owns.
    void attach(std::FILE* stream) { out_ = stream; }
    ~TraceWriter() override;

    void event(std::string_view name, std::initializer_list<engine::TraceField> fields) override;
    void write(engine::LogLevel level, std::string_view text) override;
    bool writesTo(const std::FILE* stream) const { return out_ == stream; }
    // A line could not be written (a full disk): the trace is incomplete.
    bool failed() const { return failed_; }

private:
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
};

}  // namespace app
