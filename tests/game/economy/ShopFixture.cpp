/*
 * Runs the shop scene in fixed steps of 1/60 s and reaches into it by button name, upgrade ID or
 * scene path. Starting values are saved first, then open loads the scene, and after that entry,
 * kart, object and label can find what it created.
 */
#include "game/economy/ShopFixture.h"

#include "engine/render/ui/Button.h"
#include "engine/render/ui/Label.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_IncrementalManager.h"

namespace testing_support {

ShopFixture::ShopFixture() : EngineFixture(11) {
    // The members are built before this body runs, so the engine gets a pointer to a finished
    // input.
    engine.setInputSource(&input);
}

void ShopFixture::open() {
    engine.loadScene("Game");
    seconds(0.2f);
}

void ShopFixture::frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
}

bool ShopFixture::press(const std::string& name) {
    engine::Button* button = engine::Button::findByName(name);
    return button && button->press();
}

void ShopFixture::tapKey(engine::Key key) {
    // Press and release go into separate frames, so the game gets a frame with the key down.
    input.once = [key](engine::Input& in) { in.pressKey(key); };
    frames(1);
    input.once = [key](engine::Input& in) { in.releaseKey(key); };
    frames(1);
}

game::Incremental& ShopFixture::entry(const char* id) {
    game::Incremental* inc = game::EX_IncrementalManager::Instance()->FindIncremental(id);
    EXPECT_NE(inc, nullptr) << id;
    return *inc;
}

game::PlayerController& ShopFixture::kart() {
    return *game::EX_GameManager::Instance()->player;
}

engine::GameObject& ShopFixture::object(const std::string& path) {
    engine::GameObject* found = engine.world().find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

engine::Label& ShopFixture::label(const std::string& path) {
    engine::Label* found = object(path).getComponent<engine::Label>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

}  // namespace testing_support
