#pragma once

namespace engine {

// Lets scene files name the volumes and bodies, and copies duplicate them.
void registerPhysicsComponents();

}  // namespace engine
