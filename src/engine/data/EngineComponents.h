#pragma once

namespace engine {

// Registers every engine component type under its class name, for scene files and copies.
void registerEngineComponents();

}  // namespace engine
