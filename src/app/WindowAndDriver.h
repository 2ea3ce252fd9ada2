#pragma once

#include <cstdint>

#include "engine/platform/InputSource.h"

namespace app {

// Window events first (closing the window still works), then the driver's input (the autoplay
// driver or the script), as in a headless run.
class WindowAndDriver final : public engine::InputSource {
public:
    WindowAndDriver(engine::InputSource& window, engine::InputSource* driver)
        : window_(window), driver_(driver) {}
    void poll(engine::Input& input, std::uint64_t frame) override {
        window_.poll(input, frame);
        if (driver_) driver_->poll(input, frame);
    }

private:
    engine::InputSource& window_;
    engine::InputSource* driver_;
};

}  // namespace app
