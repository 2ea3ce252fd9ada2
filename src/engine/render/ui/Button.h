#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InplaceFunction.h"

namespace engine {

// Makes a widget clickable: a pointer press that starts and ends on it (see UiInput), or a
// scripted press by the object's name, runs the listeners that code added.
class Button : public Behaviour {
public:
    using Listener = InplaceFunction<void()>;

    bool interactable = true;

    Button() = default;
    // A copy keeps the authored fields but not the listeners: code added those for the original
    // and they capture the original's parts.
    Button(const Button& other) : Behaviour(other), interactable(other.interactable) {}

    void addListener(Listener listener);
    void removeAllListeners() { listeners_.clear(); }

    // Active, enabled and interactable.
    bool clickable() const;
    // Runs the listeners when clickable; false (and nothing runs) otherwise.
    bool press();

    // The first button, in creation order, on an active object with this name.
    static Button* findByName(std::string_view name);

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
