#pragma once

#include <memory>

#include "engine/platform/Haptics.h"

namespace app {

// Passes every request on to the real haptics and records it in the trace.
class TracingHaptics final : public engine::Haptics {
public:
    explicit TracingHaptics(std::unique_ptr<engine::Haptics> inner) : inner_(std::move(inner)) {}

    void playPreset(engine::HapticPreset preset) override;
    void playConstant(float amplitude, float frequency, float duration) override;
    void stop() override;
    void setEnabled(bool enabled) override { inner_->setEnabled(enabled); }
    bool enabled() const override { return inner_->enabled(); }
    void update(float realSeconds) override { inner_->update(realSeconds); }

private:
    std::unique_ptr<engine::Haptics> inner_;
};

}  // namespace app
