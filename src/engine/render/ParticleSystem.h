#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Emits short-lived particles from its object's position, in a cone around the object's up axis,
// and moves them in world space (or, under a canvas, in the interface's reference pixels) on scaled
// time while the object is active. Storage is a ring of `maxParticles` slots made when the system
// is created: when it is full a new particle replaces the oldest, and nothing is allocated while it
// plays.
class ParticleSystem : public Behaviour {
public:
    // What the renderer draws of one live particle.
    struct Particle {
        Vec3 position{0.0f};
        float size = 0.0f;
        Color color{1.0f};
    };

    float emissionRate = 10.0f;  // particles per second while emitting
    int burst = 0;               // particles emitted at once by play()
    float duration = 1.0f;       // seconds of emission after play() unless looping
    bool looping = false;
    float lifetime = 1.0f;  // seconds each particle lives
    float speed = 5.0f;     // units per second at emission
    float spread = 30.0f;   // half-angle of the emission cone in degrees; 180 emits all round
    float gravity = 0.0f;   // downward acceleration, units per second squared
    // Particles keep their place relative to the object as it moves and turns (a burst around a
    // speeding kart), instead of staying where they were emitted.
    bool followObject = false;
    float startSize = 0.2f;
    float endSize = 0.0f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    int maxParticles = 64;
    // Authored counts above this are refused: thousands of particles already fill the screen.
    static constexpr int kMostParticles = 4096;
    bool playOnAwake = true;
    Primitive shape = Primitive::Box;  // the unit primitive each particle is drawn as
    // Under a canvas the system is part of the interface: offsets and sizes are reference pixels
    // and each particle is this built-in picture ("" a plain square).
    std::string sprite;

    // Starts afresh: clears live particles, emits `burst`, then emits `emissionRate` per second.
    void play();
    // Ends emission; live particles finish their lives.
    void stop();
    // From play() until stop(), or until a system that does not loop has emitted for its duration
    // and its last particle has died.
    bool isPlaying() const { return playing_; }

    // Live particles, oldest first.
    std::size_t particleCount() const { return count_; }
    // Has live particles to draw: on, on an active object, and not being destroyed.
    bool showsParticles() const { return count_ > 0 && !isDestroyed() && isActiveAndEnabled(); }
    // Which pass draws it: a system under a canvas is painted with the interface, in reference
    // pixels over the scene; any other is drawn in the world by the scene pass.
    bool onInterface() const;
    Particle particle(std::size_t index) const;
    std::size_t capacity() const { return ring_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void reflect(FieldVisitor& v) override;

protected:
    // Every system is on ComponentRoster<ParticleSystem> while attached, for the drawing passes.
    void onAttach() override;
    void onDetach() override;

private:
    struct Slot {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
    };

    void ensureStorage();
    void simulate(float seconds);
    void advanceParticles(float seconds);
    void advanceRun(Slot* slots, std::size_t count, float seconds);
    void removeExpired();
    void emitOverTime(float seconds);
    void emit(int count);
    // A unit vector around +y, at most acos(cosSpread) away from it.
    static Vec3 randomDirection(Random& random, float cosSpread);
    const Slot& slotAt(std::size_t index) const { return ring_[(head_ + index) % ring_.size()]; }

    std::vector<Slot> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    float elapsed_ = 0.0f;
    float pendingEmission_ = 0.0f;  // fraction of a particle owed by the emission rate
    bool emitting_ = false;
    bool playing_ = false;
};

}  // namespace engine
