/*
 * Copies a sky's colours and fog range into the main camera once, at start; later changes to these
 * fields do not reach the camera. The same four fields are exposed by name through reflect.
 */
#include "engine/render/SceneSky.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"

namespace engine {

void SceneSky::Start() {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::warning("SceneSky on '" + gameObject().name() + "': no camera to give the sky to");
        return;
    }
    // The horizon doubles as the clear colour.
    camera->background = horizon;
    camera->skyTop = top;
    camera->fogStart = fogStart;
    camera->fogEnd = fogEnd;
}

void SceneSky::reflect(FieldVisitor& v) {
    v.field("horizon", horizon);
    v.field("top", top);
    v.field("fogStart", fogStart);
    v.field("fogEnd", fogEnd);
}

}  // namespace engine
