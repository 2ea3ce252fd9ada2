/*
 * Fills the shared ComponentTypes table with the engine's component types, each under a fixed
 * name.
 */
#include "engine/data/EngineComponents.h"

#include "engine/core/ComponentTypes.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneSky.h"
#include "engine/render/ui/UiComponents.h"

namespace engine {

// Must run before objects are copied: World::instantiate() looks each component up in this table,
// and logs an error and leaves out those it does not find.
void registerEngineComponents() {
    ComponentTypes& types = ComponentTypes::instance();
    types.add<Animator>("Animator");
    types.add<BlobShadow>("BlobShadow");
    types.add<Camera>("Camera");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<ModelPicture>("ModelPicture");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<SceneSky>("SceneSky");
    registerUiComponents();
    registerPhysicsComponents();
}

}  // namespace engine
