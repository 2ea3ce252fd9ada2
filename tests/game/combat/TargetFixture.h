#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ui/Label.h"
#include "game/player/KartFixture.h"

namespace combat_test {

// The kart scene with the particle spawner, started, with the shipped track-object templates at
// hand: tests place copies and read what a player would see (labels, colours, shown parts).
class TargetFixture : public testing_support::KartFixture {
protected:
    TargetFixture();

    // A copy of resources/Templates/<name>.json at `at`; its start-up runs with the next frame.
    engine::GameObject& place(const std::string& name, const engine::Vec3& at);
    template <class T>
    T& placeWith(const std::string& name, const engine::Vec3& at) {
        T* behaviour = place(name, at).getComponent<T>();
        if (!behaviour) throw std::runtime_error("template '" + name + "' lacks the behaviour");
        return *behaviour;
    }

    static engine::GameObject& part(const engine::Component& owner, std::string_view path);
    static const std::string& text(const engine::Component& owner, std::string_view path);
    static engine::Color color(const engine::Component& owner, std::string_view path);
    static bool shown(const engine::Component& owner, std::string_view path);
    static bool hasVolume(const engine::Component& owner);
    engine::RecordingHaptics& haptics();

private:
    // The shipped effects in the pool and the particle spawner, so that every spawn plays.
    void addEffects(engine::World& world);

    std::map<std::string, engine::Ref<engine::GameObject>> templates_;
};

}  // namespace combat_test
