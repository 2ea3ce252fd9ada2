#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The kart's engine note: its pitch and loudness follow the kart's forward speed every frame,
// from an idle murmur standing still (and once the run has ended) to a high whine at top speed.
// Silent without a kart and while switched off.
class EngineHum : public engine::Behaviour {
public:
    float IdleFrequency = 55;
    float TopFrequency = 150;
    float IdleLoudness = 0.35f;
    float TopLoudness = 0.8f;
    // The forward speed that gives the top note (the kart's boost speed).
    float TopSpeed = 24;

    // Makes the sound bank with the scene, so that no sound is first made during a run.
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
