#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/core/GameManager.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class LevelEnd;
class PlayerController;

// The game's manager of the run: starting it, the reports around its end, and the flags and
// references the kart and the track read.
class EX_GameManager : public GameManager<EX_GameManager> {
public:
    int stageCount = 1;
    engine::Ref<PlayerController> player;
    // The finish road of the level, registered by itself at start-up.
    engine::Ref<LevelEnd> levelEnd;
    engine::Ref<engine::GameObject> Banner;
    engine::Ref<engine::GameObject> Kart_Bar;
    engine::Signal KartEvolve;
    engine::Ref<engine::GameObject> StarPrefab;
    // An empty object marking where on the bar a star lands; served by the pool.
    engine::Ref<engine::GameObject> StarHolderPrefab;
    engine::Ref<engine::Image> Kart_Slider;
    engine::Ref<engine::Image> Kart_NextImage;
    engine::Ref<engine::Image> Kart_CurrentImage;
    engine::Ref<engine::Label> Kart_NextReq;
    engine::Ref<engine::Label> Kart_CurrentReq;
    // Picture of kart model i at index i.
    std::vector<std::string> Kart_Sprites;
    bool GameStarted = false;
    bool GameFinished = false;

    void Start() override;
    void StartGame();
    void Win() override;
    void Lose() override;
    void Perfect() override {}
    void NextStage();
    int CurrentStageIndex() const { return currentStageIndex; }

    // Run progress: the kart XP bar and the stars that fly to it from a hit enemy.
    void SetProgressBar();
    void EnemySpawnStars(const engine::Vec3& pos, float xp);
    void MoveStarToSlider(engine::GameObject& Star, engine::GameObject& Holder);
    void StarParticle();

    void reflect(engine::FieldVisitor& v) override;

private:
    void makeRoomForStars() const;
    bool runOver() const { return state == STATE::Lose || state == STATE::Win; }
    static int reportedLevelNumber();
    void spawnStar(const engine::Vec3& pos, engine::Transform& camera);
    void creditKartXP(float xp);
    engine::GameObject* takeHolder();
    void releaseHolder(engine::GameObject& holder);
    void releaseStar(engine::GameObject& star);
    void showKartPicture(const engine::Ref<engine::Image>& image, int kartIndex) const;

    int currentStageIndex = 0;
};

}  // namespace game
