#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

// Names a picture of the meshes under its object, drawn from the front three-quarters on a clear
// background. A window renders it once into `image` (ScenePainter::bakeModelPictures); interface
// images whose sprite is the picture's name then show it. Without a window the image stays empty
// and such images draw nothing over what lies behind them.
class ModelPicture : public Component {
public:
    std::string picture;
    int size = 128;  // pixels on each side
    TextureImage image;

    bool rendered() const { return image.width > 0; }
    // The live picture of that name in the scene, or null.
    static ModelPicture* find(std::string_view name);

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace engine
