#pragma once

namespace engine {

// Registers the interface component types under their class names, for scene and template files.
void registerUiComponents();

}  // namespace engine
