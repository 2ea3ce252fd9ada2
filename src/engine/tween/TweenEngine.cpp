#include "engine/tween/TweenEngine.h"

// Placeholder until the tween engine lands: tweens complete at once.

namespace engine {

struct TweenEngine::Impl {};

TweenEngine::TweenEngine() : impl_(new Impl) {}
TweenEngine::~TweenEngine() {
    delete impl_;
}

Tween TweenEngine::move(GameObject&, const Vec3&, float) {
    return {};
}
Tween TweenEngine::moveX(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::moveY(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::moveZ(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::localMove(GameObject&, const Vec3&, float) {
    return {};
}
Tween TweenEngine::localMoveX(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::localMoveY(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::localMoveZ(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::rotate(GameObject&, const Vec3&, float, RotateMode) {
    return {};
}
Tween TweenEngine::localRotate(GameObject&, const Vec3&, float, RotateMode) {
    return {};
}
Tween TweenEngine::scale(GameObject&, const Vec3&, float) {
    return {};
}
Tween TweenEngine::scale(GameObject&, float, float) {
    return {};
}
Tween TweenEngine::shakePosition(GameObject&, float, const Vec3&, int, float, bool) {
    return {};
}
Tween TweenEngine::shakeRotation(GameObject&, float, const Vec3&, int, float, bool) {
    return {};
}
Tween TweenEngine::jump(GameObject&, const Vec3&, float, int, float) {
    return {};
}
Tween TweenEngine::localJump(GameObject&, const Vec3&, float, int, float) {
    return {};
}
Tween TweenEngine::value(float, float, float, FloatSetter) {
    return {};
}
Tween TweenEngine::value(int, int, float, IntSetter) {
    return {};
}
Tween TweenEngine::property(GameObject&, FloatGetter, FloatSetter, float, float) {
    return {};
}
Tween TweenEngine::colorProperty(GameObject&, ColorGetter, ColorSetter, const Color&, float) {
    return {};
}
int TweenEngine::kill(const GameObject&) {
    return 0;
}
int TweenEngine::kill(int) {
    return 0;
}
int TweenEngine::kill(std::string_view) {
    return 0;
}
int TweenEngine::complete(const GameObject&) {
    return 0;
}
int TweenEngine::complete(int) {
    return 0;
}
int TweenEngine::complete(std::string_view) {
    return 0;
}
void TweenEngine::killAll() {}
void TweenEngine::step(float) {}
std::size_t TweenEngine::activeCount() const {
    return 0;
}

Tween& Tween::setEase(Ease) {
    return *this;
}
Tween& Tween::setDelay(float) {
    return *this;
}
Tween& Tween::setLoops(int, LoopType) {
    return *this;
}
Tween& Tween::setRelative(bool) {
    return *this;
}
Tween& Tween::setId(int) {
    return *this;
}
Tween& Tween::setId(std::string_view) {
    return *this;
}
Tween& Tween::setTarget(GameObject&) {
    return *this;
}
Tween& Tween::onUpdate(TweenCallback) {
    return *this;
}
Tween& Tween::onComplete(TweenCallback) {
    return *this;
}
bool Tween::isActive() const {
    return false;
}
void Tween::kill() {}
void Tween::complete() {}

float evaluateEase(Ease, float t) {
    return t;
}
std::optional<Ease> easeFromName(std::string_view) {
    return std::nullopt;
}

}  // namespace engine
