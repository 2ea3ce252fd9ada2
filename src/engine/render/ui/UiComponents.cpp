/*
 * Registers the interface component types in the shared type registry, which has to happen before
 * files naming them are loaded.
 */
#include "engine/render/ui/UiComponents.h"

#include "engine/core/ComponentTypes.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Toggle.h"
#include "engine/render/ui/UiInput.h"
#include "engine/render/ui/UiRect.h"

namespace engine {

void registerUiComponents() {
    ComponentTypes& types = ComponentTypes::instance();
    // These strings are what files refer to, so renaming a class can leave its string, while
    // changing a string breaks files using it.
    types.add<Canvas>("Canvas");
    types.add<UiRect>("UiRect");
    types.add<Image>("Image");
    types.add<Label>("Label");
    types.add<Button>("Button");
    types.add<Slider>("Slider");
    types.add<Toggle>("Toggle");
    types.add<UiInput>("UiInput");
}

}  // namespace engine
