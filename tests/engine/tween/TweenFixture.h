#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"

// An engine (scene objects need one) and an object to move about.
class TweenFixture : public ::testing::Test {
protected:
    engine::Engine engine{42};
    engine::TweenEngine& tweens = engine.tweens();
    engine::GameObject& mover = engine.world().createObject("Mover");
    engine::Transform& placement = mover.transform();
};
