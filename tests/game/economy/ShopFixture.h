#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Haptics.h"
#include "engine/services/Log.h"
#include "game/economy/Incremental.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace testing_support {

// The shipped game scene with its shop row and cheat panel, driven through the authored buttons
// as a player presses them.
class ShopFixture : public EngineFixture<> {
protected:
    ShopFixture();

    // Loads the game scene and runs until the cards have taken their first looks.
    void open();
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Presses the active button of that name; false when there is none or it does not answer.
    static bool press(const std::string& name);
    void tapKey(engine::Key key);

    game::Incremental& entry(const char* id);
    game::PlayerController& kart();
    engine::GameObject& object(const std::string& path);
    engine::Label& label(const std::string& path);
    // The card parts of an upgrade, by its ID.
    engine::GameObject& overlay(const std::string& id) {
        return object(card(id) + "Disabled:" + id);
    }
    engine::GameObject& reward(const std::string& id) { return object(card(id) + "Reward:" + id); }
    engine::Label& levelCaption(const std::string& id) {
        return label(card(id) + "Buy:" + id + "/Level");
    }
    engine::Label& priceCaption(const std::string& id) {
        return label(card(id) + "Buy:" + id + "/Cost");
    }
    engine::GameObject& coin(const std::string& id) {
        return object(card(id) + "Buy:" + id + "/Coin");
    }

    float money() { return saved().getFloat("Currency", 0.0f); }
    engine::Settings& saved() { return engine.settings(); }
    engine::RecordingHaptics& haptics() {
        return static_cast<engine::RecordingHaptics&>(engine.haptics());
    }

    TestInput input;
    RecordedTrace trace;

private:
    static std::string card(const std::string& id) { return "Canvas/Shop/Row/" + id + "Card/"; }
};

}  // namespace testing_support
