#pragma once

namespace game {

// Something the player's kart acts on by driving into it.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace game
