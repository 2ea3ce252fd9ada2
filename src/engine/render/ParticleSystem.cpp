#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ui/Canvas.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// Each particle leaves at between this share of `speed` and all of it, so a burst fills its
// volume instead of growing as a hollow shell.
constexpr float kSlowestSpeedShare = 0.6f;
}  // namespace

void ParticleSystem::play() {
    ensureStorage();
    if (lifetime <= 0.0f) {
        Log::warning("ParticleSystem on '" + gameObject().name() +
                     "' has a lifetime of 0 or less: its particles vanish at once");
    }
    head_ = 0;
    count_ = 0;
    elapsed_ = 0.0f;
    pendingEmission_ = 0.0f;
    emitting_ = true;
    playing_ = true;
    setUpdatesPaused(false);
    // More than the ring holds would only overwrite particles of this same burst.
    emit(std::min(burst, static_cast<int>(ring_.size())));
}

void ParticleSystem::stop() {
    emitting_ = false;
    playing_ = false;
}

ParticleSystem::Particle ParticleSystem::particle(std::size_t index) const {
    const Slot& slot = slotAt(index);
    const float t = lifetime > 0.0f ? clamp01(slot.age / lifetime) : 1.0f;
    const Vec3 position = followObject
                              ? transform().position() + transform().rotation() * slot.position
                              : slot.position;
    return {position, lerp(startSize, endSize, t), glm::mix(startColor, endColor, t)};
}

void ParticleSystem::onAttach() {
    ensureStorage();
    ComponentRoster<ParticleSystem>::add(*this);
}

void ParticleSystem::onDetach() {
    ComponentRoster<ParticleSystem>::remove(*this);
}

void ParticleSystem::Awake() {
    ensureStorage();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    head_ = 0;
    count_ = 0;
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::Update() {
    simulate(context::time().deltaTime());
}

void ParticleSystem::ensureStorage() {
    const std::size_t wanted = maxParticles > 0 ? static_cast<std::size_t>(maxParticles) : 1;
    if (ring_.size() == wanted) return;
    if (maxParticles < 1) {
        Log::warning("ParticleSystem maxParticles is " + std::to_string(maxParticles) +
                     "; keeping room for one particle");
    }
    ring_.assign(wanted, Slot{});
    head_ = 0;
    count_ = 0;
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    if (!emitting_ && count_ == 0) {  // idle: nothing to move or make until played again
        playing_ = false;
        // Most of a level's effects wait for their moment: they leave the pass meanwhile.
        setUpdatesPaused(true);
        return;
    }
    advanceParticles(seconds);
    removeExpired();
    if (emitting_) emitOverTime(seconds);
    if (!emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::advanceParticles(float seconds) {
    // The live particles are at most two runs of the ring: from the head on, then from its start.
    const std::size_t firstRun = std::min(count_, ring_.size() - head_);
    advanceRun(ring_.data() + head_, firstRun, seconds);
    advanceRun(ring_.data(), count_ - firstRun, seconds);
}

void ParticleSystem::advanceRun(Slot* slots, std::size_t count, float seconds) {
    const float fall = gravity * seconds;
    for (Slot* slot = slots; slot != slots + count; ++slot) {
        slot->age += seconds;
        slot->velocity.y -= fall;
        slot->position += slot->velocity * seconds;
    }
}

void ParticleSystem::removeExpired() {
    // Every particle lives equally long, so the oldest, at the head, always dies first.
    while (count_ > 0 && ring_[head_].age >= lifetime) {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
}

void ParticleSystem::emitOverTime(float seconds) {
    float emittingFor = seconds;
    if (!looping) {
        emittingFor = std::clamp(duration - elapsed_, 0.0f, seconds);
        elapsed_ += seconds;
        if (elapsed_ >= duration) emitting_ = false;
    }
    pendingEmission_ += std::max(emissionRate, 0.0f) * emittingFor;
    const float whole = std::floor(pendingEmission_);
    pendingEmission_ -= whole;
    // More than the ring holds would only overwrite particles emitted in this same step.
    emit(static_cast<int>(std::min(whole, static_cast<float>(ring_.size()))));
}

void ParticleSystem::emit(int count) {
    // Most steps of a steady emission owe less than one particle: nothing to place.
    if (count <= 0) return;
    Random& random = context::random();
    // Followed particles live in the object's own frame, where it sits at the origin unturned.
    const Vec3 origin = followObject ? Vec3(0.0f) : transform().position();
    const Quat rotation = followObject ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : transform().rotation();
    const float cosSpread = spreadCosine();
    // The next free slot, or once the ring is full the oldest particle, which the new one replaces.
    std::size_t next = head_ + count_;
    if (next >= ring_.size()) next -= ring_.size();
    for (int i = 0; i < count; ++i) {
        const float share = random.range(kSlowestSpeedShare, 1.0f);
        ring_[next] = {origin, rotation * randomDirection(random, cosSpread) * (speed * share),
                       0.0f};
        if (++next == ring_.size()) next = 0;
        if (count_ < ring_.size()) {
            ++count_;
        } else {
            head_ = next;
        }
    }
}

float ParticleSystem::spreadCosine() {
    if (spread != spreadOfCos_) {
        spreadOfCos_ = spread;
        cosSpread_ = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    }
    return cosSpread_;
}

Vec3 ParticleSystem::randomDirection(Random& random, float cosSpread) {
    // Uniform over the spherical cap: the cosine of the angle from the axis is drawn uniformly.
    const float cosAngle = random.range(cosSpread, 1.0f);
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float around = random.range(0.0f, glm::two_pi<float>());
    return {sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
}

void ParticleSystem::reflect(FieldVisitor& v) {
    v.field("emissionRate", emissionRate);
    v.boundedField("burst", burst, kMostParticles);
    v.field("duration", duration);
    v.field("looping", looping);
    v.field("lifetime", lifetime);
    v.field("speed", speed);
    v.field("spread", spread);
    v.field("gravity", gravity);
    v.field("followObject", followObject);
    v.field("startSize", startSize);
    v.field("endSize", endSize);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.boundedField("maxParticles", maxParticles, kMostParticles);
    v.field("playOnAwake", playOnAwake);
    v.enumField("shape", shape, kPrimitiveNames);
    v.field("sprite", sprite);
}

bool ParticleSystem::onInterface() const {
    return gameObject().getComponentInParent<Canvas>() != nullptr;
}

}  // namespace engine
