#pragma once

#include <vector>

#include "app/AutoSteer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace app {

// Tells the autoplay planner what lies on the track: once per level it notes every track object
// the planner cares about, and every frame it lists those still in play with their present place
// and worth. Reads the game's components; keeps its lists, so a frame allocates nothing.
class TrackScanner {
public:
    // Notes the track objects of the level just loaded.
    void scan(engine::World& world);
    // What is still in play, where it is now.
    const std::vector<AutoSteer::Item>& items(float kartDamagePerSecond);

private:
    struct Noted {
        engine::Ref<engine::GameObject> object;
        AutoSteer::Item::Kind kind;
        float halfWidth;
    };
    void note(engine::GameObject& object);
    void noteItself(engine::GameObject& object);
    bool fill(const Noted& noted, float kartDamagePerSecond, AutoSteer::Item& item) const;

    std::vector<Noted> noted_;
    std::vector<AutoSteer::Item> items_;
};

}  // namespace app
