/*
 * A table-driven check that each game event plays its own sound exactly once. Each row holds a
 * function that triggers the event, the time to wait and the expected sound; the parameterised
 * test starts play, runs the trigger, lets the time pass and counts the plays. A new sound needs
 * just a new row, plus a helper on the fixture if its trigger takes several steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/ui/Button.h"
#include "game/combat/OrbBehaviour.h"
#include "game/combat/TargetFixture.h"
#include "game/player/PlayerOrb.h"
#include "game/track/FinWall.h"
#include "support/SoundPlays.h"

namespace {

using game::OrbTypes;
using game::Sound;

// The kart on its road, playing, with the shipped track templates at hand; the events of the
// table below reach in through the public names.
class GameSoundsTest : public combat_test::TargetFixture {
public:
    using KartFixture::engine;
    using KartFixture::frames;
    using KartFixture::game;
    using KartFixture::kart;
    using KartFixture::placeVolume;
    using TargetFixture::place;
    using TargetFixture::placeWith;

    // Sets the current speed directly, so pickups a few units ahead are reached within the row's
    // short wait.
    void drive() { kart().currentSpeed = kart().CarSpeed; }
    // Loads the front orb and lets the auto-fire take it.
    void shoot(OrbTypes element) {
        // The element is set on the current orb before any frame runs, so the first shot already
        // carries it.
        kart().CurrentOrb()->OrbType = element;
        // Stops at the first shot, since a second one would play the sound again; 600 frames is
        // the limit before the test gives up.
        for (int i = 0; i < 600 && trace.named("shot").empty(); ++i) frames(1);
        ASSERT_FALSE(trace.named("shot").empty()) << "the kart never fired";
    }
};

struct Case {
    const char* name;
    std::function<void(GameSoundsTest&)> event;
    // Counted from the return of the trigger, so frames that shoot() has already run are not
    // included. Too long a wait risks a repeat of the sound, too short a wait misses it.
    float seconds;  // for the event to happen
    Sound sound;
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case kEvents[] = {
    {"ShotBullet", [](GameSoundsTest& t) { t.shoot(OrbTypes::Bullet); }, 0.15f, Sound::ShotBullet},
    {"ShotFire", [](GameSoundsTest& t) { t.shoot(OrbTypes::Fire); }, 0.15f, Sound::ShotFire},
    {"ShotIce", [](GameSoundsTest& t) { t.shoot(OrbTypes::Ice); }, 0.15f, Sound::ShotIce},
    {"ShotLightning", [](GameSoundsTest& t) { t.shoot(OrbTypes::Lightning); }, 0.15f,
     Sound::ShotLightning},
    {"BulletHitsATarget",
     [](GameSoundsTest& t) {
         // Placed before shooting, so the bullet has something to meet in its path.
         t.place("OrbTarget", {0, 1, 4});
         t.shoot(OrbTypes::Bullet);
     },
     0.4f, Sound::Hit},
    {"MoneyPickup",
     [](GameSoundsTest& t) {
         t.placeVolume("Money", "Money", 3);
         t.drive();
     },
     0.5f, Sound::Money},
    {"OrbPickup",
     [](GameSoundsTest& t) {
         t.place("OrbTarget", {0, 1, 3});
         t.drive();
     },
     0.5f, Sound::Orb},
    {"BoostPad",
     [](GameSoundsTest& t) {
         t.placeVolume("Pad", "Boost", 3);
         t.drive();
     },
     0.5f, Sound::Boost},
    {"Jump", [](GameSoundsTest& t) { t.kart().Jump(""); }, 0.1f, Sound::Jump},
    {"Landing", [](GameSoundsTest& t) { t.kart().Jump(""); }, 1.1f, Sound::Land},
    {"FinishWallCrash", [](GameSoundsTest& t) { t.kart().FinWallCrash(); }, 0.1f, Sound::Crash},
    {"WallBreak",
     [](GameSoundsTest& t) {
         auto& wall = t.placeWith<game::FinWall>("FinWall", {0, 1, 30});
         t.frames(1);
         // 5 health against a hit of 50 makes one hit enough to break the wall.
         wall.SetWallHealth(5);
         wall.Hit(50, OrbTypes::Bullet);
     },
     0.1f, Sound::WallBreak},
    {"Evolve",
     [](GameSoundsTest& t) {
         t.kart().CurrentKartXP = 12;  // past the first step of 10
         t.kart().SetKart(false);
     },
     0.1f, Sound::Evolve},
    {"Win", [](GameSoundsTest& t) { t.game().Win(); }, 0.1f, Sound::Win},
    {"Tap",
     [](GameSoundsTest& t) {
         // With a wait of zero, the tap has to be heard by the time press() returns.
         t.engine.world().createObject("Next").addComponent<engine::Button>().press();
     },
     0.0f, Sound::Tap},
};

class EveryEventSoundsTest : public GameSoundsTest, public testing::WithParamInterface<Case> {};

// Each thing that happens in a run is heard once, with its own sound.
TEST_P(EveryEventSoundsTest, PlaysItsSoundOnce) {
    play();
    const Case& c = GetParam();
    // Rules out plays left from start-up, so the single play counted at the end belongs to the
    // event.
    ASSERT_EQ(testing_support::soundPlays(c.sound), 0);
    c.event(*this);
    seconds(c.seconds);
    EXPECT_EQ(testing_support::soundPlays(c.sound), 1);
}

// Row names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Events, EveryEventSoundsTest, testing::ValuesIn(kEvents),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
