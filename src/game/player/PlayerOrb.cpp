/*
 * Shows an orb's element and value: SetOrb runs once at start and must be called again after
 * either field changes.
 */
#include "game/player/PlayerOrb.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/economy/EX_CurrencyManager.h"

namespace game {

void PlayerOrb::Start() {
    SetOrb();
}

void PlayerOrb::SetOrb() {
    // All looks go off first, so a changed element leaves no old look on. An element without a
    // look logs a warning, yet the value text is still updated.
    for (const engine::Ref<engine::GameObject>& look : Orbs) {
        if (look) look->setActive(false);
    }
    const auto index = static_cast<std::size_t>(OrbType);
    if (index < Orbs.size() && Orbs[index]) {
        Orbs[index]->setActive(true);
    } else {
        engine::Log::warning("PlayerOrb '" + gameObject().name() + "' has no look for element " +
                             OrbTypeName(OrbType));
    }
    if (engine::Label* label = OrbValueText.get())
        label->text = EX_CurrencyManager::MoneyToText(OrbValue);
}

void PlayerOrb::reflect(engine::FieldVisitor& v) {
    v.enumField("OrbType", OrbType, kOrbTypeNames);
    v.field("OrbValue", OrbValue);
    v.field("Orbs", Orbs);
    v.field("OrbValueText", OrbValueText);
}

}  // namespace game
