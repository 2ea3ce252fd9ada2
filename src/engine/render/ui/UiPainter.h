#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ui/Font.h"
#include "engine/render/ui/SpriteAtlas.h"
#include "engine/render/ui/UiLayout.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class Label;
class ModelPicture;
class Transform;
class ParticleSystem;

// Builds the interface's draw list for a frame: first the labels on world objects (they belong to
// the scene, so the interface covers them), then every active root canvas's images, labels and
// particles in hierarchy order (parents before children; on one object image, label, particles).
// The list and its textures are reused, so a steady frame allocates nothing.
class UiPainter {
public:
    // Texture indices in the draw list.
    static constexpr int kSpriteTexture = 0;
    static constexpr int kRegularTexture = 1;
    static constexpr int kBoldTexture = 2;
    // Model pictures shown this frame follow, in the order their images are painted.
    static constexpr int kFirstPictureTexture = 3;

    // The fonts are the application's: it names their files.
    UiPainter(const std::string& regularFont, const std::string& boldFont);
    // The draw list points at the painter's own atlases.
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Rebuilds the list from the current engine's world.
    const DrawList& paint();
    // The font size in pixels of a label on a world object seen through the camera on a screen
    // of that size; 0 behind the camera.
    static float worldLabelPixelSize(const Label& label, const Camera& camera, Vec2 screen);
    const DrawList& drawList() const { return list_; }

private:
    void paintCanvases();
    void paintWidget(const GameObject& object, const UiLayout& layout);
    void paintParticles(const ParticleSystem& system, const UiLayout& layout);
    void findInterfaceParticles();
    const ParticleSystem* interfaceParticlesOn(const GameObject& object) const;
    void paintImage(const Image& image, const Rect& rect);
    void paintPicture(const ModelPicture& picture, ScreenQuad whole, int axis, float limit);
    void paintSliced(const ScreenQuad& whole, float border, int axis, float limit);
    void addClipped(ScreenQuad quad, int axis, float limit);
    void paintLabel(const Label& label, const Rect& box, float pixelsPerUnit);
    void paintWorldLabels();
    void paintWorldLabels(bool inFront, const Camera*& camera);
    void paintWorldLabel(const Label& label, const Camera& camera);
    static float rollSeenBy(const Transform& t, const Camera& camera);

    SpriteAtlas sprites_;
    Font regular_;
    Font bold_;
    DrawList list_;
    // Systems under a canvas with particles alive this frame: usually none or a few.
    std::vector<const ParticleSystem*> interfaceSystems_;
};

}  // namespace engine
