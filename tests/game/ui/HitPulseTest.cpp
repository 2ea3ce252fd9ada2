#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "game/combat/GateBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/ShopFixture.h"

namespace {

// The shipped game scene before a run, with copies of the shipped track templates placed in it.
class HitPulseTest : public testing_support::ShopFixture {
public:
    using ShopFixture::kart;
    using ShopFixture::object;
    using ShopFixture::press;

    template <class T>
    T& placed(const std::string& name) {
        const engine::Ref<engine::GameObject> authored = loader.loadTemplate(engine.world(), name);
        EXPECT_TRUE(authored) << name;
        engine::GameObject& copy = engine.world().instantiate(*authored);
        copy.transform().setPosition({0, 1, 40});
        frames(1);  // its start-up
        return *copy.getComponent<T>();
    }
    // The model an orb target shows for its element.
    static engine::GameObject& shownModel(const game::OrbBehaviour& orb) {
        engine::Transform* models = orb.transform().find("Models");
        for (std::size_t i = 0; models && i < models->childCount(); ++i) {
            if (models->child(i)->gameObject().activeSelf()) return models->child(i)->gameObject();
        }
        ADD_FAILURE() << "no model shown";
        return orb.gameObject();
    }
    void step(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kStep) engine.frame(kStep);
    }
    static constexpr float kStep = 1.0f / 240.0f;
};

struct Pulsing {
    const char* name;
    // Sets the object up and says which node pulses; `hit` then acknowledges one hit or press.
    std::function<engine::GameObject&(HitPulseTest&, std::function<void()>& hit)> make;
    float amount;   // added to the scale at the top of the pulse
    float seconds;  // each way
};

void PrintTo(const Pulsing& p, std::ostream* out) {
    *out << p.name;
}

const Pulsing kPulsing[] = {
    {"Gate",
     [](HitPulseTest& t, std::function<void()>& hit) -> engine::GameObject& {
         auto& gate = t.placed<game::GateBehaviour>("Gate");
         hit = [&gate] { gate.Hit(1, game::OrbTypes::Bullet); };
         return gate.gameObject();
     },
     0.075f, 0.075f},
    {"OrbTarget",
     [](HitPulseTest& t, std::function<void()>& hit) -> engine::GameObject& {
         auto& orb = t.placed<game::OrbBehaviour>("OrbTarget");
         hit = [&orb] { orb.Hit(1, game::OrbTypes::Bullet); };
         return HitPulseTest::shownModel(orb);
     },
     0.3f, 0.075f},
    {"GiftBox",
     [](HitPulseTest& t, std::function<void()>& hit) -> engine::GameObject& {
         auto& box = t.placed<game::GiftBox>("GiftBox");
         hit = [&box] { box.Hit(1, game::OrbTypes::Bullet); };
         return box.transform().find("Box/Model")->gameObject();
     },
     0.1f, 0.1f},
    {"ShopCard",
     [](HitPulseTest& t, std::function<void()>& hit) -> engine::GameObject& {
         hit = [] { EXPECT_TRUE(HitPulseTest::press("Buy:Rate")); };
         return t.object("Canvas/Shop/Row/RateCard");
     },
     0.015f, 0.1f},
    {"KartXPBar",
     [](HitPulseTest&, std::function<void()>& hit) -> engine::GameObject& {
         game::EX_GameManager& game = *game::EX_GameManager::Instance();
         hit = [&game] { game.StarParticle(); };
         return game.Kart_Bar->transform().child(0)->gameObject();
     },
     0.075f, 0.075f},
    {"KartEvolution",
     [](HitPulseTest& t, std::function<void()>& hit) -> engine::GameObject& {
         game::PlayerController& kart = t.kart();
         hit = [&kart] {
             kart.CurrentKartXP = kart.CurrentKartXP + 50.0f;  // past the next step
             kart.SetKart(false);
         };
         return kart.gameObject();
     },
     0.1f, 0.1f},
};

class AcknowledgementPulseTest : public HitPulseTest,
                                 public testing::WithParamInterface<Pulsing> {};

// Up by its amount and back down over two loops, so a second hit before the first pulse is over
// starts from the rest scale again and the object never grows from hit to hit.
TEST_P(AcknowledgementPulseTest, TwoQuickHitsSwellAndSettleBackToTheRestScale) {
    saved().setFloat("Currency", 100000);
    open();
    step(0.5f);  // the shop row has slid in
    std::function<void()> hit;
    engine::GameObject& node = GetParam().make(*this, hit);
    const float d = GetParam().seconds;
    const engine::Vec3 rest = node.transform().localScale();

    hit();
    step(d / 2);
    hit();
    float top = rest.x;
    for (float t = 0; t < 1.5f * d; t += kStep) {
        engine.frame(kStep);
        top = std::max(top, node.transform().localScale().x);
    }
    EXPECT_GT(top, rest.x + 0.5f * GetParam().amount) << "it swells";
    EXPECT_GT(node.transform().localScale().x, rest.x + 1e-4f) << "still on its way back";
    step(d);
    EXPECT_NEAR(node.transform().localScale().x, rest.x, 1e-4f);
    EXPECT_NEAR(node.transform().localScale().y, rest.y, 1e-4f);
    EXPECT_NEAR(node.transform().localScale().z, rest.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Objects, AcknowledgementPulseTest, testing::ValuesIn(kPulsing),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
