#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "game/player/KartFixture.h"
#include "game/track/Obstacles.h"

namespace track_test {

// The kart's scene plus what an obstacle contact plays: a particle spawner with its obstacle-hit
// effect in the pool and a camera under the rig to shake.
class TrackFixture : public testing_support::KartFixture {
protected:
    TrackFixture();

    // An obstacle on the road with a contact volume and a health label.
    game::Obstacles& obstacle(const char* name, const engine::Vec3& at, int health,
                              bool destroyOnHit = true);
    engine::RecordingHaptics& haptics() {
        return static_cast<engine::RecordingHaptics&>(engine.haptics());
    }
    engine::GameObject& camera() { return *camera_; }
    // The live copies of the obstacle-hit effect handed out so far.
    std::vector<engine::GameObject*> hitEffects();

private:
    engine::Ref<engine::GameObject> camera_;
};

}  // namespace track_test
