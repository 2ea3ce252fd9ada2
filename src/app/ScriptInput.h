#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputSource.h"

namespace app {

// Scripted input for headless runs: JSON lines applied at the start of their frame.
class ScriptInput final : public engine::InputSource {
public:
    struct Step {
        std::uint64_t frame = 0;
        enum class Kind { Press, Touch, Release, Key } kind = Kind::Press;
        std::string control;  // Press: control name; Key: key name
        engine::Vec2 delta{0.0f};
    };
    using ControlPresser = std::function<void(const std::string& control)>;

    // False with `error` set (naming the line) when the file is unreadable or a line is malformed.
    bool load(const std::string& path, std::string& error);
    // Control presses are applied through this (the interface's buttons).
    void setControlPresser(ControlPresser presser) { presser_ = std::move(presser); }

    void poll(engine::Input& input, std::uint64_t frame) override;

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<engine::Key> heldKeys_;
    ControlPresser presser_;
};

}  // namespace app
