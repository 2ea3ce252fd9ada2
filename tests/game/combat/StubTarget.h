/*
 * Stands in for a track target in tests: Hit logs the damage and type, then starts a freeze or a
 * burn, and Update moves both effects on by the frame time.
 */
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/BurnEffect.h"
#include "game/combat/FreezeEffect.h"
#include "game/core/IDamageable.h"

namespace combat_test {

// A target that reacts to fire and ice the way the track's targets do, and keeps every hit.
class StubTarget : public engine::Behaviour, public game::IDamageable {
public:
    struct Received {
        float damage;
        game::OrbTypes type;
        // Lets tests compare whole records; damage has to match exactly, without tolerance.
        bool operator==(const Received&) const = default;
    };

    std::vector<Received> hits;
    game::BurnEffect burn;
    game::FreezeEffect freeze;
    engine::Ref<engine::MeshRenderer> model;
    engine::Color modelColor{1.0f};

    void Hit(float DMG, game::OrbTypes orbType) override {
        hits.push_back({DMG, orbType});
        if (orbType == game::OrbTypes::Ice) freeze.Freeze({{model, modelColor}});
        if (orbType == game::OrbTypes::Fire) burn.Ignite(DMG);
    }

    void Update() override {
        const float frameTime = engine::context::time().deltaTime();
        burn.Step(frameTime, *this);
        // Step gets the same model and colour as Freeze did, so both work on one renderer and one
        // resting colour.
        freeze.Step(frameTime, {{model, modelColor}});
    }
};

}  // namespace combat_test
