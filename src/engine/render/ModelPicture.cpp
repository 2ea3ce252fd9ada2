/*
 * Keeps model pictures on a roster while attached, so that one can be looked up by name.
 */
#include "engine/render/ModelPicture.h"

#include "engine/core/ComponentRoster.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

// With duplicate names the first match in roster order wins. The picture found may not be rendered
// yet, so its image can still be empty.
ModelPicture* ModelPicture::find(std::string_view name) {
    if (name.empty()) return nullptr;
    for (ModelPicture* candidate : ComponentRoster<ModelPicture>::all()) {
        const GameObject& object = candidate->gameObject();
        if (candidate->picture == name && !object.isDestroyed() && !object.isAsset())
            return candidate;
    }
    return nullptr;
}

void ModelPicture::reflect(FieldVisitor& v) {
    v.field("picture", picture);
    v.field("size", size);
}

void ModelPicture::onAttach() {
    ComponentRoster<ModelPicture>::add(*this);
}

void ModelPicture::onDetach() {
    ComponentRoster<ModelPicture>::remove(*this);
}

}  // namespace engine
