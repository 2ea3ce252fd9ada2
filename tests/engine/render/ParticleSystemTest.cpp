/*
 * Plays one effect object through real engine frames and reads its particles back. The fixture
 * builds the object with emission off and long lifetimes; a test sets what it is about, calls
 * play, steps simulated time with seconds() and then checks counts, positions, sizes or colours. A
 * burst is made inside the play call, so its settings have to be in place before that. Particles
 * are read by index from the oldest to the youngest, and an index is good only below
 * particleCount().
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentTypes.h"
#include "engine/services/Log.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

// One effect object at (1, 2, 3) whose system waits to be played, with particles that outlive
// every test unless the test says otherwise.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        engine::Log::setConsoleEnabled(false);
        // The build scope stays open until the constructor returns, so the settings below are made
        // while the object is still being built.
        engine::World::BuildScope scope(engine.world());
        GameObject& effect = engine.world().createObject("Effect");
        effect.transform().setPosition({1, 2, 3});
        system = &effect.addComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->emissionRate = 0;
        system->lifetime = 100;
        system->maxParticles = 1000;
    }
    // Runs before the members are destroyed, so the console is back on while the engine goes down.
    ~ParticleSystemTest() override { engine::Log::setConsoleEnabled(true); }

    void seconds(float s) {
        // Adding a half rounds to the nearest whole frame: 0.25 s gives 15.5, cut to 15 frames.
        // Without it a product a hair under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.frame(1.0f / 60.0f);
    }
    GameObject& effect() { return system->gameObject(); }

    engine::Engine engine{17};
    engine::LogRecorder log;
    // Points at the component held by the effect object; it is good only as long as that object
    // lives.
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, PlayEmitsTheBurstAtTheObjectAtOnce) {
    system->burst = 12;
    system->play();

    EXPECT_TRUE(system->isPlaying());
    ASSERT_EQ(system->particleCount(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Exact equality works because no frame has run since play, so nothing has moved yet.
        EXPECT_EQ(system->particle(i).position, Vec3(1, 2, 3));
    }
}

TEST_F(ParticleSystemTest, EmitsAboutTheRateTimesTheElapsedTime) {
    system->emissionRate = 30;
    // Without looping, emission would end with the system's duration, whatever the rate.
    system->looping = true;
    system->play();
    seconds(2.0f);
    // 30 a second for 2 s makes 60, and none dies within the 100 s lifetime. The one particle of
    // slack covers rounding at the frame edges.
    EXPECT_NEAR(static_cast<float>(system->particleCount()), 60.0f, 1.0f);
}

TEST_F(ParticleSystemTest, SystemThatDoesNotLoopEmitsOnlyForItsDuration) {
    system->emissionRate = 60;
    system->duration = 0.5f;
    system->play();
    seconds(2.0f);
    // 60 a second for 0.5 s makes 30; the other 1.5 s add nothing.
    EXPECT_NEAR(static_cast<float>(system->particleCount()), 30.0f, 1.0f);
    // Emission is over, but the system counts as playing while particles are alive, and these live
    // 100 s.
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndThenTheSystemEnds) {
    system->burst = 10;
    system->lifetime = 0.5f;
    // Shorter than the lifetime, so the end of the system is decided by the last particle's death
    // and not by its duration.
    system->duration = 0.1f;
    system->play();
    seconds(0.4f);
    EXPECT_EQ(system->particleCount(), 10u);
    // 24 frames have passed and 12 more bring the age to 0.6 s, beyond the 0.5 s lifetime.
    seconds(0.2f);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isPlaying());
}

// A played-out effect is left out of the frame's steps until it is played again, and then moves
// and ends as the first time.
TEST_F(ParticleSystemTest, APlayedOutSystemRestsUntilPlayedAgain) {
    system->burst = 4;
    system->speed = 6;
    system->lifetime = 0.5f;
    system->duration = 0.1f;
    seconds(0.1f);
    EXPECT_TRUE(system->updatesPaused()) << "never played: nothing to step";
    // The second pass starts from a system that has gone to rest by itself, which the first pass
    // does not cover.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        system->play();
        EXPECT_FALSE(system->updatesPaused());
        // Read before any frame, so this is the place of emission.
        const Vec3 start = system->particle(0).position;
        // Half the lifetime: all four particles must still be there.
        seconds(0.25f);
        ASSERT_EQ(system->particleCount(), 4u);
        EXPECT_GT(glm::length(system->particle(0).position - start), 1.0f) << "the particles move";
        // Brings the age to 0.75 s, past the lifetime, so the system has ended and paused its own
        // updates.
        seconds(0.5f);
        EXPECT_EQ(system->particleCount(), 0u);
        EXPECT_FALSE(system->isPlaying());
        EXPECT_TRUE(system->updatesPaused());
    }
}

TEST_F(ParticleSystemTest, StreamKeepsOnlyParticlesYoungerThanTheLifetime) {
    system->emissionRate = 60;
    system->looping = true;
    system->lifetime = 0.5f;
    system->play();
    seconds(3.0f);
    // In the steady state births and deaths balance at rate times lifetime: 60 * 0.5 = 30, however
    // long it runs.
    EXPECT_NEAR(static_cast<float>(system->particleCount()), 30.0f, 1.0f);
}

TEST_F(ParticleSystemTest, StoppedOrUnplayedSystemEmitsNothing) {
    system->emissionRate = 60;
    system->looping = true;
    // Rate and looping are set, yet without a play call a whole second must yield nothing.
    seconds(1.0f);
    EXPECT_EQ(system->particleCount(), 0u);

    system->play();
    seconds(0.5f);
    system->stop();
    // Stopping ends emission but keeps the live particles, which outlast the next second, so the
    // count may neither grow nor shrink.
    const std::size_t before = system->particleCount();
    seconds(1.0f);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), before);
}

TEST_F(ParticleSystemTest, StorageIsMadeOnceAndAFullRingReplacesTheOldest) {
    system->maxParticles = 32;
    system->emissionRate = 500;
    system->looping = true;
    system->lifetime = 0.3f;
    // More than the ring holds: the burst alone must wrap and leave exactly 32.
    system->burst = 40;
    system->play();
    EXPECT_EQ(system->capacity(), 32u);
    EXPECT_EQ(system->particleCount(), 32u);
    // 500 a second living 0.3 s asks for about 150 particles, so the ring stays under pressure
    // throughout. The capacity must not grow to meet it.
    for (int i = 0; i < 5; ++i) {
        seconds(1.0f);
        EXPECT_EQ(system->capacity(), 32u);
        EXPECT_LE(system->particleCount(), 32u);
    }
}

// However far round the ring the live particles reach, they run from the oldest to the youngest,
// the youngest just made, and each has aged and fallen by its own age, the wrapped ones too.
TEST_F(ParticleSystemTest, LiveParticlesAgeAndFallInOrderAcrossTheRingsEnd) {
    // One way of moving the live range round the ring; frames is how many steps run before the
    // particles are read.
    struct Case {
        const char* what;
        int capacity, burst;
        float rate, lifetime;
        int frames;
    };
    // The numbers are picked by frame. In the first case 21 frames at one particle each pass
    // through 8 slots, two rounds and 5 more, so the oldest sits inside the ring. In the second a
    // particle lives 5.5 frames, so the 8 slots never fill. The third adds 2 a frame to a burst of
    // 6, and the last adds 5 a frame to 16 slots.
    const Case cases[] = {
        {"a full ring replacing its oldest", 8, 0, 60, 100, 21},
        {"a ring that empties at its head", 8, 0, 60, 5.5f / 60, 30},
        {"a burst past the ring's end", 8, 6, 120, 3.5f / 60, 13},
        {"several particles a step", 16, 0, 300, 0.1f, 17},
    };
    for (const Case& c : cases) {
        system->maxParticles = c.capacity;
        system->burst = c.burst;
        system->emissionRate = c.rate;
        system->lifetime = c.lifetime;
        system->looping = true;
        // With no speed of their own, only gravity moves the particles, so height depends on age
        // alone.
        system->speed = 0;
        system->gravity = 10;
        system->startSize = 0;
        system->endSize = 1;  // so a particle's size is its share of its lifetime
        system->play();
        for (int i = 0; i < c.frames; ++i) engine.frame(1.0f / 60.0f);
        const std::size_t count = system->particleCount();
        // Also guards the loop and count - 1 below, which need at least two particles to compare.
        ASSERT_GT(count, 1u) << c.what;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const ParticleSystem::Particle older = system->particle(i);
            const ParticleSystem::Particle younger = system->particle(i + 1);
            // Particles born in the same step share an age, hence "or equal" here; the strict
            // check on height applies only where the ages differ.
            EXPECT_GE(older.size, younger.size) << c.what << ", particle " << i;
            EXPECT_LE(older.position.y, younger.position.y) << c.what << ", particle " << i;
            if (older.size > younger.size) {
                EXPECT_LT(older.position.y, younger.position.y) << c.what << ", particle " << i;
            }
        }
        // Exactly zero: the youngest was made in the last step and has not aged, so a slot reused
        // with its old age would show here.
        EXPECT_EQ(system->particle(count - 1).size, 0.0f) << c.what;
        EXPECT_GT(system->particle(0).size, 0.0f) << c.what;
        EXPECT_LT(system->particle(0).position.y, 2.0f) << c.what;
        system->stop();
    }
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheUpAxisWithinTheSpread) {
    // Tips the up axis onto world z, so a system that emitted along world up would fail.
    effect().transform().setEulerAngles({90, 0, 0});
    const Vec3 axis = effect().transform().up();
    system->burst = 300;
    system->speed = 6;
    system->spread = 30;
    system->play();
    seconds(0.5f);

    float widest = 0;
    for (std::size_t i = 0; i < system->particleCount(); ++i) {
        const Vec3 travelled = system->particle(i).position - Vec3(1, 2, 3);
        const float distance = glm::length(travelled);
        // Each particle gets between 0.6 and 1 times the speed, so after 0.5 s at speed 6 it is
        // 1.8 to 3 away.
        EXPECT_GE(distance, 0.6f * 6 * 0.5f - 1e-3f);
        EXPECT_LE(distance, 6 * 0.5f + 1e-3f);
        // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents
        // that.
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(travelled / distance, axis), -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 0.01f);
        widest = std::max(widest, angle);
    }
    // The upper bound alone would pass if every particle flew straight up, so some must come near
    // the 30 degree edge.
    EXPECT_GT(widest, 25.0f);
}

TEST_F(ParticleSystemTest, ASpreadChangedBetweenPlaysShapesTheNextBurst) {
    system->burst = 200;
    system->speed = 6;
    // Wide, narrow, wide: a spread kept from the play before would break the upper bound on the
    // second pass and the lower bound on the third.
    for (const float spread : {90.0f, 10.0f, 120.0f}) {
        system->spread = spread;
        // Playing again has to drop the earlier particles. They live 100 s, and those of the 90
        // degree pass would break the 10 degree limit.
        system->play();
        seconds(0.25f);
        float widest = 0;
        for (std::size_t i = 0; i < system->particleCount(); ++i) {
            const Vec3 travelled = glm::normalize(system->particle(i).position - Vec3(1, 2, 3));
            // The object is not turned, so its axis is world up and the y of the unit vector is
            // the cosine of the angle.
            const float angle = glm::degrees(std::acos(std::clamp(travelled.y, -1.0f, 1.0f)));
            widest = std::max(widest, angle);
        }
        EXPECT_LE(widest, spread + 0.01f) << "spread " << spread;
        EXPECT_GT(widest, 0.8f * spread) << "spread " << spread;
    }
}

// The same flight seen two ways once the object has driven off and turned: followed particles
// keep their place around it, the others stay where they were emitted.
TEST_F(ParticleSystemTest, FollowedParticlesMoveAndTurnWithTheirObject) {
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "following" : "left behind");
        system->followObject = follow;
        system->burst = 1;
        system->speed = 6;
        // No spread sends the particle straight up the axis, so a single length describes the
        // flight.
        system->spread = 0;
        effect().transform().setPosition({1, 2, 3});
        effect().transform().setEulerAngles({0, 0, 0});
        system->play();
        seconds(0.5f);
        const Vec3 flown = system->particle(0).position - Vec3(1, 2, 3);
        ASSERT_GT(flown.y, 1.5f) << "up the object's axis";
        EXPECT_NEAR(flown.x, 0.0f, 1e-4f);

        // No frame runs between this move and the reading, so a followed particle's place must
        // come from the object's present transform.
        effect().transform().setPosition({11, 2, 3});
        effect().transform().setEulerAngles({0, 0, 90});  // up now points along -x
        const Vec3 seen = system->particle(0).position;
        // With 2.4 flown, the followed particle is at (8.6, 2, 3) and the one left behind at (1,
        // 4.4, 3).
        const Vec3 expected = follow ? Vec3(11 - flown.y, 2, 3) : Vec3(1, 2, 3) + flown;
        EXPECT_NEAR(glm::length(seen - expected), 0.0f, 1e-4f);
    }
}

// What the drawing passes go by: live particles on a system that is on and not being destroyed.
TEST_F(ParticleSystemTest, ShowsParticlesOnlyWhileOnWithLiveOnes) {
    EXPECT_FALSE(system->showsParticles()) << "nothing played yet";
    system->burst = 3;
    system->play();
    EXPECT_TRUE(system->showsParticles());
    effect().setActive(false);
    system->play();  // played while parked: nothing of it may show
    EXPECT_FALSE(system->showsParticles());
    effect().setActive(true);
    system->play();
    ASSERT_TRUE(system->showsParticles());
    // The object is only marked here, so the system can still be asked below.
    engine.world().destroy(effect());
    EXPECT_FALSE(system->showsParticles()) << "destroyed, though freed only at the frame's end";
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    system->burst = 1;
    system->speed = 0;
    system->gravity = 10;
    system->play();
    seconds(1.0f);
    const Vec3 fallen = system->particle(0).position - Vec3(1, 2, 3);
    // Falling for 1 s gives 0.5 * 10 * 1 = 5. Stepping in 60ths can add about 0.08, which the
    // tolerance allows.
    EXPECT_NEAR(fallen.y, -5.0f, 0.15f);
    EXPECT_NEAR(fallen.x, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, SizeAndColourBlendOverTheLifetime) {
    system->burst = 1;
    system->lifetime = 1;
    system->startSize = 1;
    system->endSize = 0;
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 0};
    system->play();
    EXPECT_FLOAT_EQ(system->particle(0).size, 1.0f);
    seconds(0.5f);
    const ParticleSystem::Particle half = system->particle(0);
    // One frame is 1/60, about 0.017 of this lifetime, so 0.02 allows a single step of difference.
    EXPECT_NEAR(half.size, 0.5f, 0.02f);
    EXPECT_NEAR(half.color.x, 0.5f, 0.02f);
    EXPECT_NEAR(half.color.z, 0.5f, 0.02f);
    EXPECT_NEAR(half.color.w, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesTheSystem) {
    system->burst = 5;
    system->speed = 4;
    system->emissionRate = 60;
    system->looping = true;
    system->lifetime = 0.5f;
    system->play();
    engine.time().setTimeScale(0);
    const Vec3 before = system->particle(4).position;
    // At normal speed these 120 frames would outlive the 0.5 s lifetime and emit more, so both
    // count and place would change.
    seconds(2.0f);
    EXPECT_EQ(system->particleCount(), 5u);
    EXPECT_EQ(system->particle(4).position, before);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndPlayOnAwakeReplaysOnActivation) {
    system->burst = 8;
    system->play();
    // Takes effect at once: the checks below run without a frame between.
    effect().setActive(false);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isPlaying());

    // Set while the object is inactive, so the activation that follows is what starts the play.
    system->playOnAwake = true;
    effect().setActive(true);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 8u);
}

TEST_F(ParticleSystemTest, CopyKeepsTheAuthoredSettingsWithItsOwnStorage) {
    engine::ComponentTypes::instance().add<ParticleSystem>("ParticleSystem");
    system->maxParticles = 16;
    system->burst = 4;
    system->play();
    GameObject& copy = engine.world().instantiate(effect());
    ParticleSystem* copied = copy.getComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    // The copy has its own room for 16 before it is played by hand.
    EXPECT_EQ(copied->capacity(), 16u);

    copied->burst = 2;
    copied->play();
    EXPECT_EQ(copied->particleCount(), 2u);
    // Different bursts tell the two apart: shared storage could not hold 2 and 4 at once.
    EXPECT_EQ(system->particleCount(), 4u);
}

TEST_F(ParticleSystemTest, RoomForNoParticlesIsReportedAndKeepsOne) {
    // Zero is raised to one slot with a warning, and the burst of 3 then passes through that slot
    // and leaves one particle.
    system->maxParticles = 0;
    system->burst = 3;
    system->play();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "maxParticles"));
    EXPECT_EQ(system->capacity(), 1u);
    EXPECT_EQ(system->particleCount(), 1u);
}

}  // namespace
