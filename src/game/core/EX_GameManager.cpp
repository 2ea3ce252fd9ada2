#include "game/core/EX_GameManager.h"

#include <cmath>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiLayout.h"
#include "engine/render/ui/UiRect.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/CheatManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/KartEvolution.h"
#include "game/player/PlayerController.h"
#include "game/services/LevelAnalytics.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"
#include "game/ui/StageUIManager.h"

namespace game {

namespace {

constexpr int kStarsPerHit = 5;
// The most stars (and as many holders) in the air at once that their parents keep room for.
constexpr std::size_t kStarsInFlight = 128;
// Stars fly to where the camera sees the bar this far in front of it.
constexpr float kStarFlightDepth = 5.0f;

// A threshold as the bar's ends show it: "150XP", "12.5XP".
std::string xpText(float xp) {
    return engine::NumberFormat::general(xp) + "XP";
}

void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void hide(const engine::Ref<engine::Label>& label) {
    if (label) label->gameObject().setActive(false);
}

engine::Vec3 directionOrZero(const engine::Vec3& from, const engine::Vec3& to) {
    const float distance = glm::length(to - from);
    return distance > 0.00001f ? (to - from) / distance : engine::Vec3(0.0f);
}

// Where a widget sits on the screen, in real pixels from the bottom-left corner.
engine::Vec2 screenPositionOf(const engine::GameObject& widget) {
    if (const auto* rect = widget.getComponent<engine::UiRect>()) return rect->screenPivot();
    return engine::UiLayout::of(widget).rect.center();
}

}  // namespace

int EX_GameManager::reportedLevelNumber() {
    return EX_LevelManager::ValueOr(
        0, [](const EX_LevelManager& levels) { return levels.currentLevelNumber + 1; });
}

void EX_GameManager::Start() {
    LevelAnalytics::Started(reportedLevelNumber());
    GameManager::Start();
    if (Banner) Banner->setActive(false);
    SetProgressBar();
    makeRoomForStars();
}

// Stars and their holders fly under the camera and bursts play under the bar, many at once on a
// busy stretch: their parents get room for them before the run, not while it is on.
void EX_GameManager::makeRoomForStars() const {
    if (const engine::Camera* camera = engine::Camera::main())
        camera->transform().reserveChildren(camera->transform().childCount() + kStarsInFlight);
    if (engine::GameObject* bar = Kart_Bar.get())
        bar->transform().reserveChildren(bar->transform().childCount() + kStarsInFlight);
}

void EX_GameManager::StartGame() {
    SetState(STATE::Play);
    if (auto* cheats = CheatManager::Instance()) cheats->CloseCheatButtons();
    if (auto* upgrades = EX_IncrementalManager::Instance()) upgrades->CloseIncrementalButtons();
    if (auto* currency = EX_CurrencyManager::Instance()) currency->ShowRunMoney();
    if (auto* camera = EX_CameraManager::Instance())
        camera->ChangeCamState(EX_CameraManager::CameraState::Run, 0.75f);
    GameStarted = true;
    PlayerController* kart = player.get();
    if (!kart) {
        engine::Log::error("EX_GameManager has no player kart; the run has nothing to drive");
        return;
    }
    kart->RotateWheels = true;
    engine::Ref<PlayerController> kartRef = player;
    engine::context::tweens().value(0.0f, kart->CarSpeed, 1.0f, [kartRef](float speed) {
        if (kartRef) kartRef->currentSpeed = speed;
    });
}

void EX_GameManager::Win() {
    if (runOver()) return;
    LevelAnalytics::Completed(reportedLevelNumber());
    GameManager::Win();
    SoundBank::play(Sound::Win);
}

void EX_GameManager::Lose() {
    if (runOver()) return;
    LevelAnalytics::Failed(reportedLevelNumber());
    GameManager::Lose();
}

void EX_GameManager::NextStage() {
    StageUIManager* row = StageUIManager::Instance();
    if (currentStageIndex + 1 < stageCount) {
        currentStageIndex += 1;
        if (row) row->NextStage();
        return;
    }
    if (row) row->Finish();
    Win();
}

void EX_GameManager::SetProgressBar() {
    const PlayerController* kart = player.get();
    if (!kart) {
        engine::Log::error("EX_GameManager has no player kart; the kart XP bar cannot be drawn");
        return;
    }
    // Without requirements there is nothing to measure; the kart answers for its own data.
    if (kart->XPReqList.empty()) return;
    const KartEvolution evolution = KartEvolution::of(kart->CurrentKartXP, kart->XPReqList);
    if (Kart_Slider) Kart_Slider->fillAmount = evolution.fill;
    const int k = kart->CurrentKartIndex();
    showKartPicture(Kart_CurrentImage, k);
    if (k == kart->LastKartIndex()) {
        // The last model has nothing to reach: both pictures show it and the thresholds go.
        showKartPicture(Kart_NextImage, k);
        hide(Kart_CurrentReq);
        hide(Kart_NextReq);
        return;
    }
    showKartPicture(Kart_NextImage, k + 1);
    // The first model starts from nothing, but "0XP" would read as unreachable.
    setText(Kart_CurrentReq, xpText(k == 0 ? 1.0f : evolution.levelXP));
    setText(Kart_NextReq, xpText(evolution.nextXP));
}

void EX_GameManager::showKartPicture(const engine::Ref<engine::Image>& image, int kartIndex) const {
    if (!image) return;
    if (kartIndex < 0 || kartIndex >= static_cast<int>(Kart_Sprites.size())) {
        engine::Log::warning("EX_GameManager has no Kart_Sprites entry for kart model " +
                             std::to_string(kartIndex));
        return;
    }
    image->sprite = Kart_Sprites[static_cast<std::size_t>(kartIndex)];
}

void EX_GameManager::EnemySpawnStars(const engine::Vec3& pos, float xp) {
    const engine::Camera* camera = engine::Camera::main();
    if (!StarPrefab || !StarHolderPrefab || !camera) {
        engine::Log::warning(
            "EX_GameManager cannot fly stars without StarPrefab, "
            "StarHolderPrefab and a main camera");
    } else {
        for (int i = 0; i < kStarsPerHit; ++i) spawnStar(pos, camera->transform());
    }
    // The credit keeps its own clock, whatever becomes of the stars.
    engine::Ref<EX_GameManager> self(this);
    EX_TimeManager::After(0.6f, [self, xp] {
        if (self) self->creditKartXP(xp * 0.5f);
    });
}

void EX_GameManager::spawnStar(const engine::Vec3& pos, engine::Transform& camera) {
    engine::Random& random = engine::context::random();
    engine::Vec3 offset;
    offset.x = random.range(-1.5f, 1.5f);
    offset.y = random.range(0.0f, 1.5f);
    offset.z = random.range(-1.5f, 1.5f);
    const engine::Vec3 p = pos + offset;
    const engine::Vec3 dir = directionOrZero(p, camera.position());
    // Stars come from the pool (they fly on every hit, so they must not be made anew each time).
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* star =
        pool ? pool->GetPooledObject(*StarPrefab, p + 2.0f * dir,
                                     engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr)
             : nullptr;
    if (!star) return;  // the pool has said why
    // A reused star keeps the size its last flight ended at.
    star->transform().setLocalScale(StarPrefab->transform().localScale());
    // Riding on the camera keeps the flight on screen however fast the kart goes.
    star->transform().setParent(&camera, true);
    engine::GameObject* holder = takeHolder();
    if (!holder) {
        releaseStar(*star);  // the pool has said why
        return;
    }
    MoveStarToSlider(*star, *holder);
}

engine::GameObject* EX_GameManager::takeHolder() {
    ObjectPool* pool = ObjectPool::Instance();
    return pool ? pool->GetPooledObject(*StarHolderPrefab, engine::Vec3(0.0f),
                                        engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr)
                : nullptr;
}

void EX_GameManager::releaseHolder(engine::GameObject& holder) {
    if (ObjectPool* pool = ObjectPool::Instance()) {
        pool->ReturnPooledObject(holder);
    } else {
        engine::context::world().destroy(holder);
    }
}

void EX_GameManager::releaseStar(engine::GameObject& star) {
    // The endless spin would otherwise go on turning the parked star.
    engine::context::tweens().kill(star);
    if (ObjectPool* pool = ObjectPool::Instance()) {
        pool->ReturnPooledObject(star);
    } else {
        engine::context::world().destroy(star);
    }
}

void EX_GameManager::creditKartXP(float xp) {
    PlayerController* kart = player.get();
    if (!kart) return;
    kart->CurrentKartXP += xp;
    SetProgressBar();
    kart->SetKart(false);
}

void EX_GameManager::MoveStarToSlider(engine::GameObject& Star, engine::GameObject& Holder) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !Kart_Bar) {
        engine::Log::warning("EX_GameManager cannot fly a star without a main camera and Kart_Bar");
        releaseStar(Star);
        releaseHolder(Holder);
        return;
    }
    const engine::Vec2 screen(static_cast<float>(engine::context::input().screenWidth()),
                              static_cast<float>(engine::context::input().screenHeight()));
    const engine::Vec3 barPoint(screenPositionOf(*Kart_Bar), kStarFlightDepth);
    Holder.transform().setPosition(camera->screenToWorldPoint(barPoint, screen));
    Holder.transform().setParent(&camera->transform(), true);

    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.scale(Star, 2.0f, 0.1f);
    // A relative whole turn only spins as a full turn: its shortest path is no turn at all. The
    // spin is tied to the star and dies with it.
    tweens.rotate(Star, engine::Vec3(0.0f, 360.0f, 0.0f), 0.75f, engine::RotateMode::FullTurn)
        .setRelative()
        .setLoops(-1, engine::LoopType::Restart);
    tweens.scale(Star, 0.5f, 0.3f).setDelay(0.3f);
    engine::Ref<EX_GameManager> self(this);
    engine::Ref<engine::GameObject> star(&Star);
    engine::Ref<engine::GameObject> holder(&Holder);
    tweens.localMove(Star, Holder.transform().localPosition(), 0.35f)
        .setDelay(engine::context::random().range(0.25f, 0.35f))
        .onComplete([self, star, holder] {
            if (!self) return;
            if (star) self->releaseStar(*star);
            if (holder) self->releaseHolder(*holder);
            self->StarParticle();
        });
}

void EX_GameManager::StarParticle() {
    engine::GameObject* bar = Kart_Bar.get();
    if (!bar) return;
    ParticleManager* particles = ParticleManager::Instance();
    const PlayerController* kart = player.get();
    if (particles && particles->BarStarParticle && kart) {
        // From the bar's empty end (-50) to its full end (+50).
        const float along = kart->FindFillAmount() * 100.0f - 50.0f;
        particles->InsParticle(particles->BarStarParticle, bar->transform(),
                               engine::Vec3(0.0f, along, 0.0f), 1.5f);
    }
    engine::Transform* pulsing = bar->transform().child(0);
    if (!pulsing) return;
    engine::context::tweens().complete(pulsing->gameObject());
    engine::context::tweens()
        .scale(pulsing->gameObject(), engine::Vec3(0.075f), 0.075f)
        .setRelative()
        .setLoops(2, engine::LoopType::Yoyo);
}

void EX_GameManager::reflect(engine::FieldVisitor& v) {
    v.field("stageCount", stageCount);
    v.field("player", player);
    v.field("Banner", Banner);
    v.field("Kart_Bar", Kart_Bar);
    v.field("StarPrefab", StarPrefab);
    v.field("StarHolderPrefab", StarHolderPrefab);
    v.field("Kart_Slider", Kart_Slider);
    v.field("Kart_NextImage", Kart_NextImage);
    v.field("Kart_CurrentImage", Kart_CurrentImage);
    v.field("Kart_NextReq", Kart_NextReq);
    v.field("Kart_CurrentReq", Kart_CurrentReq);
    v.field("Kart_Sprites", Kart_Sprites);
}

}  // namespace game
