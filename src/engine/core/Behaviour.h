#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

class Collider;

// A component with the lifecycle steps. The steps are public so that the engine can tell at
// compile time which ones a type overrides and only call those every frame.
class Behaviour : public Component {
public:
    enum Callback : std::uint8_t {
        kUpdate = 1,
        kFixedUpdate = 2,
        kLateUpdate = 4,
    };

    Behaviour() = default;
    Behaviour(const Behaviour& other)
        : Component(other), enabled_(other.enabled_), callbacks_(other.callbacks_) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // One with nothing to do each frame until something wakes it again (a particle effect that
    // has played out) leaves the Update pass while it stays enabled; its other steps go on.
    bool updatesPaused() const { return updatesPaused_; }
    void setUpdatesPaused(bool paused);
    // Defined with GameObject, since every step list asks it of every entry.
    inline bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}

    template <class T>
    static constexpr std::uint8_t callbacksOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            mask |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= kLateUpdate;
        return mask;
    }

    std::uint8_t callbacks() const { return callbacks_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Scene order: behaviours take their per-frame steps in the order they woke.
    std::uint64_t wakeOrder() const { return wakeOrder_; }

private:
    friend class World;
    friend class GameObject;
    friend class ComponentTypes;
    Behaviour* asBehaviour() override { return this; }

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
    bool updatesPaused_ = false;
    std::uint8_t callbacks_ = 0;
    std::uint64_t wakeOrder_ = 0;
};

}  // namespace engine
