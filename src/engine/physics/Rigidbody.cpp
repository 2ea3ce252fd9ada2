#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void Rigidbody::reflect(FieldVisitor& v) {
    v.field("velocity", velocity);
    v.field("isKinematic", isKinematic);
}

void Rigidbody::onAttach() {
    Engine::current().physics().bodyChanged(*this);
}
void Rigidbody::onDetach() {
    Engine::current().physics().bodyChanged(*this);
}

}  // namespace engine
