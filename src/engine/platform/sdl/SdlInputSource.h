#pragma once

#include <cstdint>

#include "engine/platform/InputSource.h"
#include "engine/platform/PointerTranslator.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

// Feeds the window's events into the engine's input each frame: mouse and fingers as touches,
// keys, the screen size, a close request as quitRequested() on the window, and a lost focus as
// the window's focused() going false (with every touch lifted).
class SdlInputSource final : public InputSource {
public:
    // The window must outlive this source.
    explicit SdlInputSource(SdlWindow& window) : window_(window) {}

    void poll(Input& input, std::uint64_t frame) override;

private:
    SdlWindow& window_;
    PointerTranslator pointer_;
};

}  // namespace engine
