/*
 * Checks the kart's four carried orbs and the queue that refills them. OrbObjList holds the orbs
 * with the front one at index 0; orbList is the queue, where AddOrb puts a new entry first and
 * FindNextOrb hands out the first entry and moves it to the back. SlideOrbs joins the two: the
 * front orb goes to the back slot and, once the slide ends, takes its kind and value from the
 * queue. SetUp builds the scene without starting play, so the tests call these methods themselves
 * and step frames only where a slide has to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/ui/Label.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerOrb.h"

namespace {

using game::OrbTypes;

class PlayerOrbStackTest : public testing_support::KartFixture {
protected:
    void SetUp() override { build(); }

    // Asking for the next orb turns the queue, so this changes the kart's state and a second call
    // carries on where the first stopped.
    std::vector<OrbTypes> nextOrbs(int count) {
        std::vector<OrbTypes> out;
        for (int i = 0; i < count; ++i) out.push_back(kart().FindNextOrb().type);
        return out;
    }
    // Fails when one of the four looks is missing, as well as when the wrong one is shown.
    static bool onlyLookShown(const game::PlayerOrb& orb, const char* name) {
        const engine::Transform& root = orb.transform();
        for (const char* look : {"Bullet", "Fire", "Ice", "Lightning"}) {
            const engine::Transform* t = root.find(look);
            if (!t || t->gameObject().activeSelf() != (std::string_view(look) == name))
                return false;
        }
        return true;
    }
};

TEST_F(PlayerOrbStackTest, NewestCollectedKindRefillsFirstThenTheQueueCycles) {
    kart().AddOrb(5, OrbTypes::Fire);
    kart().AddOrb(7, OrbTypes::Ice);
    // The queue starts as Bullet, becomes Fire, Bullet and then Ice, Fire, Bullet. Six draws go
    // round it twice.
    EXPECT_EQ(nextOrbs(6),
              (std::vector<OrbTypes>{OrbTypes::Ice, OrbTypes::Fire, OrbTypes::Bullet, OrbTypes::Ice,
                                     OrbTypes::Fire, OrbTypes::Bullet}));
}

TEST_F(PlayerOrbStackTest, TheSameKindCollectedTwiceQueuesTwice) {
    kart().AddOrb(5, OrbTypes::Fire);
    kart().AddOrb(6, OrbTypes::Fire);
    // Two Fire entries plus the Bullet the kart starts with; equal kinds are not merged, and the
    // newer value comes out first.
    ASSERT_EQ(kart().orbList.size(), 3u);
    EXPECT_EQ(kart().FindNextOrb().value, 6.0f);
    EXPECT_EQ(kart().FindNextOrb().value, 5.0f);
}

TEST_F(PlayerOrbStackTest, AShiftMovesEveryOrbUpAndRefillsTheBackFromTheQueue) {
    kart().AddOrb(9, OrbTypes::Fire);
    // A copy of the order before the shift, since SlideOrbs rearranges the list itself.
    const std::vector<engine::Ref<game::PlayerOrb>> before = kart().OrbObjList;
    kart().SlideOrbs();
    EXPECT_TRUE(kart().isOrbsSliding);
    for (int i = 0; i < 4; ++i) {
        const auto& orb = kart().OrbObjList[static_cast<std::size_t>(i)];
        // Slot 0 takes the orb from slot 1, and slot 3 wraps round to the one from slot 0. The
        // list and the parents change at once, before the slide has played.
        EXPECT_EQ(orb, before[static_cast<std::size_t>((i + 1) % 4)]) << "slot " << i;
        EXPECT_EQ(orb->transform().parent(), &holder(i).transform()) << "slot " << i;
    }
    EXPECT_EQ(kart().OrbObjList[3]->OrbType, OrbTypes::Bullet);  // not refilled yet

    seconds(0.2f);
    EXPECT_FALSE(kart().isOrbsSliding);
    const game::PlayerOrb& refilled = *kart().OrbObjList[3];
    EXPECT_EQ(refilled.OrbType, OrbTypes::Fire);
    EXPECT_EQ(refilled.OrbValue, 9.0f);
    EXPECT_TRUE(onlyLookShown(refilled, "Fire"));
    EXPECT_EQ(refilled.transform().localPosition(), engine::Vec3(0.0f));
    // The collected kind went to the back of the queue; the front orbs are unchanged.
    EXPECT_EQ(kart().orbList.back().type, OrbTypes::Fire);
    EXPECT_EQ(kart().CurrentOrb()->OrbType, OrbTypes::Bullet);
}

// The orb that left the front shrinks away, then pops in at the back: small at first, a little
// past its size, then settled at 0.75.
TEST_F(PlayerOrbStackTest, TheRefilledOrbPopsInAtTheBackWithAnOvershoot) {
    const engine::Ref<game::PlayerOrb> moved = kart().OrbObjList[0];
    kart().SlideOrbs();
    const auto scale = [&] { return moved->transform().localScale().x; };
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        frames(1);
        smallest = std::min(smallest, scale());
    }
    EXPECT_LT(smallest, 0.3f) << "it shrinks away and comes back small";
    // The largest size is tracked only from here, after the shrink, so the orb's size before the
    // shift cannot pass for the overshoot.
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        largest = std::max(largest, scale());
    }
    EXPECT_GT(largest, 0.78f) << "it overshoots its size";
    EXPECT_LT(largest, 0.95f) << "but only a little";
    EXPECT_FLOAT_EQ(scale(), 0.75f);
    EXPECT_EQ(moved->transform().localScale(), engine::Vec3(0.75f));
}

TEST_F(PlayerOrbStackTest, BuyingTheBulletUpgradeRevaluesTheCarriedOrbsAndTheStartEntryOnly) {
    kart().AddOrb(6, OrbTypes::Fire);
    kart().AddOrb(8, OrbTypes::Ice);
    // Drawing once moves the start entry to the middle, so SetStartOrbs must find the Bullet entry
    // wherever it stands in the queue instead of taking the first or last.
    kart().FindNextOrb();  // queue: Fire 6, Bullet 2, Ice 8
    game::EX_IncrementalManager::Instance()->FindIncremental("Bullet")->level = 4;
    kart().SetStartOrbs();
    for (const auto& orb : kart().OrbObjList) EXPECT_EQ(orb->OrbValue, 5.0f);
    ASSERT_EQ(kart().orbList.size(), 3u);
    EXPECT_EQ(kart().orbList[0].value, 6.0f);
    EXPECT_EQ(kart().orbList[1].type, OrbTypes::Bullet);
    EXPECT_EQ(kart().orbList[1].value, 5.0f);
    EXPECT_EQ(kart().orbList[2].value, 8.0f);
}

TEST_F(PlayerOrbStackTest, HoldersFollowTheAnchorsFrontSnapsOthersLag) {
    const float oldX = holder(1).transform().position().x;
    kart().transform().setPosition({2, 1, 10});
    kart().SortOrbs();
    const auto& anchors = kart().CurrentKart()->OrbPosList;
    EXPECT_EQ(holder(0).transform().position(), anchors[0]->transform().position());
    // A holder behind the front covers 35% of the sideways distance in one call: from x = 0
    // towards 2 it would reach 0.7. Along the road there is no lag, as the z checks show.
    EXPECT_NEAR(holder(1).transform().position().x, oldX + (2.0f - oldX) * 0.35f, 1e-5f);
    EXPECT_NEAR(holder(1).transform().position().z, anchors[1]->transform().position().z, 1e-5f);
    EXPECT_NEAR(holder(3).transform().position().z, anchors[3]->transform().position().z, 1e-5f);
}

TEST_F(PlayerOrbStackTest, AnOrbShowsTheLookOfItsElementAndItsValue) {
    game::PlayerOrb& orb = *kart().OrbObjList[0];
    for (const auto& [type, name] :
         {std::pair{OrbTypes::Bullet, "Bullet"}, std::pair{OrbTypes::Fire, "Fire"},
          std::pair{OrbTypes::Ice, "Ice"}, std::pair{OrbTypes::Lightning, "Lightning"}}) {
        orb.OrbType = type;
        orb.OrbValue = 1500;
        // Kind and value are plain fields; the look and the label follow them only once SetOrb
        // runs.
        orb.SetOrb();
        EXPECT_TRUE(onlyLookShown(orb, name)) << name;
    }
    EXPECT_EQ(orb.transform().find("Value")->gameObject().getComponent<engine::Label>()->text,
              "1.50K");
}

TEST_F(PlayerOrbStackTest, AnElementWithoutALookIsReported) {
    game::PlayerOrb& orb = *kart().OrbObjList[0];
    // A value outside the four elements, which SetOrb must answer with a warning rather than a
    // failure.
    orb.OrbType = static_cast<OrbTypes>(7);
    orb.SetOrb();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no look"));
}

}  // namespace
