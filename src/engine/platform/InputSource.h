#pragma once

#include <cstdint>

namespace engine {

class Input;

// Fills the input at the start of every frame (window events or a script).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(Input& input, std::uint64_t frame) = 0;
};

}  // namespace engine
