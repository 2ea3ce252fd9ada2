/*
 * Builds the draw list for one frame: world labels first, then the widgets of the canvases, with
 * later quads lying over earlier ones. Images, texts and particles all append to the same quad
 * list and name their texture by index. The first textures are the atlas and the two fonts; model
 * pictures are added behind them during each paint. The returned list belongs to the painter and
 * is refilled by the next paint, so use it before then.
 */
#include "engine/render/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRoster.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/TextLayout.h"
#include "engine/render/ui/UiRect.h"

namespace engine {

namespace {
bool visible(const Color& color) {
    return color.w > 0.0f;
}
}  // namespace

UiPainter::UiPainter(const std::string& regularFont, const std::string& boldFont) {
    regular_.load(regularFont);
    bold_.load(boldFont);
    // The order must agree with the texture index constants the quads use. The entries point at
    // this painter's own members, so a copied or moved painter would still refer to the old one.
    list_.textures = {&sprites_.image(), &regular_.image(), &bold_.image()};
    interfaceSystems_.reserve(16);
    list_.textures.reserve(kFirstPictureTexture + 16);
}

const DrawList& UiPainter::paint() {
    list_.clear();
    // Drops the model pictures added by the previous paint and keeps the fixed textures.
    list_.textures.resize(kFirstPictureTexture);
    // Labels on world objects belong to the scene, so the interface is drawn over them.
    paintWorldLabels();
    paintCanvases();
    return list_;
}

void UiPainter::paintCanvases() {
    // Collected before the walk, so each widget searches a short list instead of the whole roster.
    findInterfaceParticles();
    Canvas::forEachWidgetOnScreen(
        [this](const GameObject& object, const UiLayout& layout) { paintWidget(object, layout); });
}

void UiPainter::paintWidget(const GameObject& object, const UiLayout& layout) {
    // On one object the label is drawn over the image, and particles over both.
    if (const Image* image = object.getComponent<Image>(); image && image->enabled()) {
        paintImage(*image, layout.rect);
    }
    if (const Label* label = object.getComponent<Label>(); label && label->enabled()) {
        paintLabel(*label, layout.rect, layout.scale.y);
    }
    if (const ParticleSystem* system = interfaceParticlesOn(object))
        paintParticles(*system, layout);
}

void UiPainter::findInterfaceParticles() {
    interfaceSystems_.clear();
    for (const ParticleSystem* system : ComponentRoster<ParticleSystem>::all()) {
        if (system->showsParticles() && system->onInterface()) interfaceSystems_.push_back(system);
    }
}

const ParticleSystem* UiPainter::interfaceParticlesOn(const GameObject& object) const {
    for (const ParticleSystem* system : interfaceSystems_) {
        if (&system->gameObject() == &object) return system;
    }
    return nullptr;
}

// The system's own position is an offset from its parent's centre unless it has a rect of its
// own; particle offsets from it and sizes are reference pixels.
void UiPainter::paintParticles(const ParticleSystem& system, const UiLayout& layout) {
    const GameObject& object = system.gameObject();
    const Transform& transform = object.transform();
    const UiRect* rect = object.getComponent<UiRect>();
    // Without a rect of its own, the object got its parent's rect from the layout step, so the
    // centre used here is the parent's.
    const Vec2 origin = rect
                            ? rect->screenPivot()
                            : layout.rect.center() + Vec2(transform.localPosition()) * layout.scale;
    const Vec3 emitter = transform.position();
    const SpriteAtlas::Sprite* sprite =
        system.sprite.empty() ? nullptr : sprites_.find(system.sprite);
    for (std::size_t i = 0; i < system.particleCount(); ++i) {
        const ParticleSystem::Particle particle = system.particle(i);
        if (particle.size <= 0.0f || !visible(particle.color)) continue;
        // The emitter's world position is taken off first, leaving an offset: a particle 10 units
        // to its right at scale 1.5 shows 15 pixels to the right.
        const Vec2 centre = origin + Vec2(particle.position - emitter) * layout.scale;
        const Vec2 half = 0.5f * particle.size * layout.scale;
        list_.quads.push_back({centre - half, centre + half, sprite ? sprite->uv.min : Vec2(0.0f),
                               sprite ? sprite->uv.max : Vec2(1.0f), particle.color,
                               sprite ? kSpriteTexture : -1});
    }
}

void UiPainter::paintImage(const Image& image, const Rect& rect) {
    const float fill = clamp01(image.fillAmount);
    if (fill <= 0.0f || !visible(image.color)) return;
    const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The limit is a screen coordinate, not a share: a rect from 100 to 300 filled to 0.25 ends at
    // 150. Filling runs from the left or from the bottom.
    const float limit = lerp(rect.min[axis], rect.max[axis], fill);
    // A model's picture is no atlas sprite: looked up first, it is never reported as unknown.
    if (const ModelPicture* picture = ModelPicture::find(image.sprite)) {
        paintPicture(*picture, {rect.min, rect.max, Vec2(0.0f), Vec2(1.0f), image.color, -1}, axis,
                     limit);
        return;
    }
    const SpriteAtlas::Sprite* sprite = sprites_.find(image.sprite);
    const ScreenQuad whole{rect.min,
                           rect.max,
                           sprite ? sprite->uv.min : Vec2(0.0f),
                           sprite ? sprite->uv.max : Vec2(1.0f),
                           image.color,
                           sprite ? kSpriteTexture : -1};
    if (sprite && sprite->border > 0.0f) {
        paintSliced(whole, sprite->border, axis, limit);
    } else {
        addClipped(whole, axis, limit);
    }
}

// A picture not rendered yet (or never, without a window) leaves the rect to what lies behind it.
void UiPainter::paintPicture(const ModelPicture& picture, ScreenQuad whole, int axis, float limit) {
    if (!picture.rendered()) return;
    list_.textures.push_back(&picture.image);
    // Each drawn picture appends its own entry, so its index is the last one; a picture shown
    // twice is listed twice.
    whole.texture = static_cast<int>(list_.textures.size()) - 1;
    addClipped(whole, axis, limit);
}

// Nine parts: the corners keep the shape they have on a square as wide as the rect's shorter
// side, the edges and the middle stretch.
void UiPainter::paintSliced(const ScreenQuad& whole, float border, int axis, float limit) {
    const Vec2 size = whole.max - whole.min;
    // Corners are square and sized by the shorter side: a 200 by 50 rect with border 0.175 gets
    // corners of 8.75 pixels. A border above 0.5 would put the cuts out of order.
    const Vec2 corner(std::min(size.x, size.y) * border);
    const Vec2 uvCorner = (whole.uvMax - whole.uvMin) * border;
    const Vec2 cuts[4] = {whole.min, whole.min + corner, whole.max - corner, whole.max};
    const Vec2 uvCuts[4] = {whole.uvMin, whole.uvMin + uvCorner, whole.uvMax - uvCorner,
                            whole.uvMax};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            ScreenQuad part = whole;
            part.min = {cuts[column].x, cuts[row].y};
            part.max = {cuts[column + 1].x, cuts[row + 1].y};
            part.uvMin = {uvCuts[column].x, uvCuts[row].y};
            part.uvMax = {uvCuts[column + 1].x, uvCuts[row + 1].y};
            // The parts share one screen limit, so a half-filled bar keeps its starting corners
            // undistorted and ends in a straight cut.
            addClipped(part, axis, limit);
        }
    }
}

// Cuts the quad (and its uv, in proportion) at the fill limit along the axis.
void UiPainter::addClipped(ScreenQuad quad, int axis, float limit) {
    // Dropping empty quads here also keeps the division below from meeting a zero extent.
    if (quad.min[axis] >= limit || quad.min.x >= quad.max.x || quad.min.y >= quad.max.y) return;
    if (quad.max[axis] > limit) {
        // A quad from 100 to 300 cut at 150 gives 0.25, so it keeps the first quarter of its uv
        // range.
        const float t = (limit - quad.min[axis]) / (quad.max[axis] - quad.min[axis]);
        quad.uvMax[axis] = lerp(quad.uvMin[axis], quad.uvMax[axis], t);
        quad.max[axis] = limit;
    }
    list_.quads.push_back(quad);
}

// `pixelsPerUnit` turns the label's sizes (font size, outline width) into real pixels.
void UiPainter::paintLabel(const Label& label, const Rect& box, float pixelsPerUnit) {
    if (!visible(label.color)) return;
    // Falls back to the regular face when the bold one is not loaded. Font and texture index must
    // follow the same choice, or glyph uvs would read the wrong image.
    const bool useBold = label.bold && bold_.loaded();
    const Font& font = useBold ? bold_ : regular_;
    float pixelSize = label.fontSize * pixelsPerUnit;
    float rim = label.outlineWidth * pixelsPerUnit;
    // World labels come with a box of zero size, which would shrink their text to nothing, so they
    // skip the fitting.
    if (label.shrinkToFit && box.size().x > 0.0f) {
        // Room for the rim is taken off both sides before fitting.
        const float fitted = fittedPixelSize(font, label.text, box.size() - Vec2(2.0f * rim),
                                             pixelSize, label.richText);
        // The rim shrinks with the text: 36 fitted to 27 turns a rim of 2 into 1.5.
        rim *= pixelSize > 0.0f ? fitted / pixelSize : 0.0f;
        pixelSize = fitted;
    }
    TextStyle style{pixelSize, label.alignment, label.color,
                    useBold ? kBoldTexture : kRegularTexture};
    style.richText = label.richText;
    style.outlineColor = label.outlineColor;
    style.outlineWidth = rim;
    layoutText(font, label.text, box, style, list_.quads);
}

void UiPainter::paintWorldLabels() {
    // The camera lookup is left until a label needs it: scenes without floating text skip it.
    const Camera* camera = nullptr;
    paintWorldLabels(false, camera);
    // The camera is passed by reference, so this pass reuses the one the first pass found.
    paintWorldLabels(true, camera);
}

void UiPainter::paintWorldLabels(bool inFront, const Camera*& camera) {
    for (const Label* label : ComponentRoster<Label>::all()) {
        if (label->isDestroyed() || !label->isActiveAndEnabled() || label->inFront != inFront)
            continue;
        if (label->text.empty() || !visible(label->color)) continue;
        // Labels under a canvas are drawn by the widget walk; without this check they would be
        // drawn a second time here.
        if (label->gameObject().getComponentInParent<Canvas>()) continue;
        if (!camera) camera = Camera::main();
        if (!camera) return;
        paintWorldLabel(*label, *camera);
    }
}

float UiPainter::worldLabelPixelSize(const Label& label, const Camera& camera, Vec2 screen) {
    const Transform& t = label.transform();
    const Vec3 point = camera.worldToScreenPoint(t.position(), screen);
    // Returns before the minimum size is applied, so `minScreenSize` cannot bring back a label
    // behind the camera; the caller takes 0 as hidden.
    if (point.z <= camera.nearClip) return 0.0f;
    // The height of the world seen at the label's depth. At depth 10 with a 60 degree field of
    // view it is about 11.55 units, so a font size of 1 on a screen 1280 high shows at about 111
    // pixels.
    const float viewHeight = 2.0f * point.z * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float seen = label.fontSize * t.lossyScale().y * screen.y / viewHeight;
    return std::max(seen, label.minScreenSize * screen.x);
}

void UiPainter::paintWorldLabel(const Label& label, const Camera& camera) {
    const Input& input = context::input();
    const Vec2 screen(input.screenWidth(), input.screenHeight());
    const float pixelSize = worldLabelPixelSize(label, camera, screen);
    // A minimum size can make `pixelSize` positive even for a zero font size, which is a divisor
    // below.
    if (pixelSize <= 0.0f || label.fontSize <= 0.0f) return;
    const Transform& t = label.transform();
    const Vec3 point = camera.worldToScreenPoint(t.position(), screen);
    // Marks where this label's quads begin, so that the roll reaches them and no earlier ones.
    const std::size_t first = list_.quads.size();
    // Multiplied by the font size again in paintLabel(), this ratio gives back `pixelSize`, and
    // the outline grows by the same factor.
    paintLabel(label, {Vec2(point), Vec2(point)}, pixelSize / label.fontSize);
    const float roll = rollSeenBy(t, camera);
    if (roll == 0.0f) return;
    for (std::size_t i = first; i < list_.quads.size(); ++i) {
        list_.quads[i].angle = roll;
        // One shared pivot turns the text as a whole instead of each glyph about itself.
        list_.quads[i].pivot = Vec2(point);
    }
}

// The object's turn about the camera's line of sight, counter-clockwise: upright text stays
// upright wherever it is on the screen.
float UiPainter::rollSeenBy(const Transform& t, const Camera& camera) {
    // The conjugate of a unit quaternion is its inverse, so this brings the object's up direction
    // into the camera's space.
    const Vec3 up = glm::conjugate(camera.transform().rotation()) * t.up();
    // An up direction along the line of sight has no visible angle, so the text stays upright.
    if (up.x * up.x + up.y * up.y < 1e-8f) return 0.0f;
    // Up pointing to the screen's left, (-1, 0), gives a quarter turn counter-clockwise; (0, 1)
    // gives 0.
    return std::atan2(-up.x, up.y);
}

}  // namespace engine
