/*
 * Builds a small playable game in code for tests, in place of the shipped resources that the base
 * fixture would load. The constructor installs the test's assets and a scene builder; loadGame()
 * then has the engine call that builder and runs one frame. Tests can change withDPManager and
 * extraObjects before loading, since the builder reads them at that time.
 */
#include "support/GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/EX_UIManager.h"

namespace testing_support {

namespace {

game::Incremental upgrade(const char* id, float baseCost, float increment, float expoRatio,
                          float amount) {
    game::Incremental inc;
    inc.ID = id;
    inc.baseCost = baseCost;
    inc.increment = increment;
    inc.expoRatio = expoRatio;
    inc.IncreaseAmount = amount;
    return inc;
}

// Creates the managers, the kart and the interface, and links them by hand where one needs
// another: the interface gets its two end panels and the game manager gets the player.
void buildScene(engine::World& world, bool withDPManager) {
    world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
    if (withDPManager) world.createObject("DesignParameters").addComponent<game::DPManager>();
    world.createObject("LevelManager").addComponent<game::EX_LevelManager>();
    auto& kart = world.createObject("Kart");
    kart.transform().setPosition({0, 1, 0});
    // Not kinematic, so the physics moves the kart by its velocity and forces.
    kart.addComponent<engine::Rigidbody>().isKinematic = false;
    auto& player = kart.addComponent<game::PlayerController>();
    auto& ui = world.createObject("UI").addComponent<game::EX_UIManager>();
    auto& gameOver = world.createObject("GameOverPanel", &ui.transform());
    // Both end panels start hidden, so a test that finds one active knows the run has shown it.
    gameOver.setActive(false);
    ui.gameOverPanel = engine::Ref(&gameOver);
    auto& complete = world.createObject("LevelCompletePanel", &ui.transform());
    complete.setActive(false);
    ui.levelCompletePanel = engine::Ref(&complete);
    auto& manager = world.createObject("GameManager").addComponent<game::EX_GameManager>();
    manager.player = engine::Ref(&player);
    world.createObject("Currency").addComponent<game::EX_CurrencyManager>();
    auto& upgrades = world.createObject("Upgrades").addComponent<game::EX_IncrementalManager>();
    // The four upgrades share the same cost numbers and differ in the amount per level, for
    // example 20 for KartUp and 0.5 for Income.
    upgrades.IncrementalList = {upgrade("KartUp", 100, 50, 10, 20),
                                upgrade("Rate", 100, 50, 10, 20), upgrade("Bullet", 100, 50, 10, 1),
                                upgrade("Income", 100, 50, 10, 0.5f)};
    world.createObject("Stats").addComponent<game::PlayerStatManager>();
}

}  // namespace

// The fixed seed gives every test the same random sequence. The loader and builder set here
// replace the ones the base constructor has just installed.
GameFixture::GameFixture() : EngineFixture(1234) {
    engine.setAssetLoader(&assets);
    assets.available["Levels/Level_1"] = true;
    engine.setSceneBuilder([this](engine::World& world, const std::string&) {
        buildScene(world, withDPManager);
        if (extraObjects) extraObjects(world);
    });
}

void GameFixture::loadGame() {
    engine.loadScene("Game");
    // One frame lets the start steps run, so a test begins with managers that are ready to use.
    frames(1);
}

void GameFixture::frames(int count) {
    // A frame is a sixtieth of a second, so frames(60) plays one second of game time.
    for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
}

engine::RecordingAnalytics& GameFixture::analytics() {
    // The cast is not checked at run time, so the engine must be holding a RecordingAnalytics when
    // this is called.
    return static_cast<engine::RecordingAnalytics&>(engine.analytics());
}

}  // namespace testing_support
