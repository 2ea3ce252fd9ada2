#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace engine {

// One named value of a trace event.
struct TraceField {
    std::string_view name;
    std::variant<int, std::int64_t, std::uint64_t, float, double, bool, std::string_view> value;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void event(std::string_view name, std::initializer_list<TraceField> fields) = 0;
};

// The run's event trace: game code states what happened; a sink (the app's JSON-lines writer)
// records it. Without a sink an event costs one pointer test.
class Trace {
public:
    static void setSink(TraceSink* sink) { sink_ = sink; }
    static bool enabled() { return sink_ != nullptr; }
    static void emit(std::string_view name, std::initializer_list<TraceField> fields = {}) {
        if (sink_) sink_->event(name, fields);
    }

private:
    static inline TraceSink* sink_ = nullptr;
};

}  // namespace engine
