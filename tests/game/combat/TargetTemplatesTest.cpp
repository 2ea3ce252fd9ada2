/*
 * Checks the shipped templates themselves rather than play: every object or component handle of a
 * placed behaviour has to be set and to point into its own copy. wiredCopy does this for any
 * behaviour by running a HandleCollector through reflect(), and the tests then add what each
 * template needs, such as labels, particle systems, kart tiers or a trigger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TargetFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/FillBar.h"
#include "game/combat/GateBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "support/SkippingFieldVisitor.h"

namespace combat_test {
namespace {

using engine::GameObject;
using engine::Ref;

// An empty handle counts as outside, the model itself as inside.
bool isInside(const Ref<GameObject>& part, const GameObject& model) {
    return part && (part.get() == &model || part->transform().isChildOf(model.transform()));
}

// Every handle field of a component, its lists and records included, through its reflect().
class HandleCollector final : public testing_support::SkippingFieldVisitor {
public:
    std::vector<std::string> missing;
    std::vector<Ref<GameObject>> objects;

protected:
    void visitObjectRef(const char* name, Ref<GameObject>& v) override { note(name, v.get()); }
    // A component handle is reduced to the object that carries it, so one list and one check serve
    // both kinds.
    void visitComponentRef(const char* name, Ref<engine::Component>& v, ComponentFilter) override {
        note(name, v ? &v->gameObject() : nullptr);
    }
    // Lists and records have to be entered, or the handles inside them would go unchecked.
    bool beginList(const char*, std::size_t&) override { return true; }
    bool beginRecord(const char*) override { return true; }

private:
    void note(const char* name, GameObject* object) {
        if (object) {
            objects.emplace_back(object);
        } else {
            // List entries can arrive without a name.
            missing.push_back(name ? name : "(list entry)");
        }
    }
};

class TargetTemplatesTest : public TargetFixture {
protected:
    // Places the template and checks that every handle of its behaviour points into the copy.
    template <class T>
    T& wiredCopy(const std::string& name) {
        // Cleared so that only lines logged while placing this copy count. The front() in the
        // messages below is evaluated only on failure, when the list has an entry.
        log.lines.clear();
        T& behaviour = placeWith<T>(name, {0, 1, 20});
        EXPECT_TRUE(log.lines.empty()) << name << ": " << log.lines.front().text;
        // No frame has run yet, so these are the handles as the template authored them, before
        // start-up could fill any in.
        HandleCollector handles;
        behaviour.reflect(handles);
        EXPECT_TRUE(handles.missing.empty()) << name << " leaves " << handles.missing.front();
        // A handle still pointing at the template or at another copy would make this one change
        // foreign parts; it fails here.
        for (const Ref<GameObject>& object : handles.objects)
            EXPECT_TRUE(isInside(object, behaviour.gameObject())) << name << ": " << object->name();
        EXPECT_NE(behaviour.template getComponent<engine::Collider>(), nullptr) << name;
        return behaviour;
    }
};

TEST_F(TargetTemplatesTest, GateIsWiredToItsOwnParts) {
    game::GateBehaviour& gate = wiredCopy<game::GateBehaviour>("Gate");
    frames(1);
    EXPECT_TRUE(shown(gate, "Assembly"));
    EXPECT_TRUE(shown(gate, "Assembly/ValueDisplay"));
    EXPECT_NE(part(gate, "Assembly/LockDisplay/Bar/Fill").getComponent<game::FillBar>(), nullptr);
    EXPECT_GE(part(gate, "Assembly/ValueDisplay/Value").getComponent<engine::Label>()->fontSize,
              part(gate, "Assembly/ValueDisplay/Title").getComponent<engine::Label>()->fontSize);
}

TEST_F(TargetTemplatesTest, OrbTargetAndGiftBoxAreWiredToTheirOwnParts) {
    game::OrbBehaviour& orb = wiredCopy<game::OrbBehaviour>("OrbTarget");
    game::GiftBox& box = wiredCopy<game::GiftBox>("GiftBox");
    frames(1);
    EXPECT_NE(part(orb, "Flames").getComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_NE(part(box, "Flames").getComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_NE(part(box, "Orb").getComponent<game::OrbBehaviour>(), nullptr);
    // Model and orb must not hang together, or switching the orb on and off would take the box
    // model with it.
    EXPECT_FALSE(part(box, "Box/Model").transform().isChildOf(part(box, "Orb").transform()));
    EXPECT_FALSE(part(box, "Orb").transform().isChildOf(part(box, "Box").transform()))
        << "the orb must stay when the box holder is hidden";
}

TEST_F(TargetTemplatesTest, EnemyKartHasFifteenTiersAndAStartTriggerAcrossTheRoad) {
    game::EnemyBehaviour& enemy = wiredCopy<game::EnemyBehaviour>("EnemyKart");
    EXPECT_NE(enemy.getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_EQ(enemy.KartList.size(), 15u);
    EXPECT_FALSE(enemy.HairColors.empty());
    for (std::size_t i = 0; i < enemy.KartList.size(); ++i) {
        SCOPED_TRACE("tier " + std::to_string(i));
        const game::EnemyBehaviour::Karts& tier = enemy.KartList[i];
        // Fatal, because KartParent is dereferenced in the checks that follow.
        ASSERT_TRUE(tier.KartParent);
        // Stricter than wiredCopy, which accepts a part from anywhere in the enemy: a wheel of
        // tier 3 listed under tier 4 passes there and fails here.
        EXPECT_TRUE(isInside(tier.Body, *tier.KartParent));
        EXPECT_GE(tier.Wheels.size(), 2u);
        EXPECT_FALSE(tier.ChibiHairList.empty());
        for (const auto* list : {&tier.Wheels, &tier.ChibiHairList}) {
            for (const Ref<GameObject>& part : *list) EXPECT_TRUE(isInside(part, *tier.KartParent));
        }
    }
    ASSERT_TRUE(enemy.StartPos);
    const GameObject& start = *enemy.StartPos;
    EXPECT_EQ(start.tag(), "EnemyStart");
    // The trigger lies 22 to 28 before the enemy along z. With the enemy at z 20, that puts it
    // between -8 and -2.
    EXPECT_NEAR(start.transform().position().z - enemy.transform().position().z, -25.0f, 3.0f);
    const auto* trigger = start.getComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    const engine::Bounds area = trigger->worldBounds();
    EXPECT_GE(area.max.x - area.min.x, 8.0f) << "spans the road";

    // Start-up has to run first: it hides the start marker and picks the hair.
    frames(5);
    EXPECT_FALSE(start.getComponent<engine::MeshRenderer>()->enabled) << "hidden in play";
    std::size_t hairs = 0;
    // activeSelf() adds 1 for each visible hairstyle, so the sum proves that exactly one is on.
    for (const Ref<GameObject>& hair : enemy.CurrentKart()->ChibiHairList)
        hairs += hair->activeSelf();
    EXPECT_EQ(hairs, 1u);
}

}  // namespace
}  // namespace combat_test
