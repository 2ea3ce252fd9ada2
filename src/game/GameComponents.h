#pragma once

namespace game {

// Registers every game component type under its class name, for scene files and copies.
void registerGameComponents();

}  // namespace game
