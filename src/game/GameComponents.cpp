/*
 * Ties the game's component classes to string names in the engine's ComponentTypes registry. One
 * function fetches the shared instance and makes one add call per class, with no branches, so
 * control runs straight from top to bottom. The class is a template argument, which the compiler
 * checks, while the name is a plain literal that nothing here compares with it. A new component
 * therefore takes two edits: its header among the includes and its own add call.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentTypes.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/FillBar.h"
#include "game/combat/GateBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/combat/RicochetArea.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/core/RunnerGameManager.h"
#include "game/economy/CheatManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/EngineHum.h"
#include "game/player/IdleBob.h"
#include "game/player/LookAtCamera.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerOrb.h"
#include "game/player/PlayerRunnerController.h"
#include "game/services/AppEventReporter.h"
#include "game/services/EX_ParticleManager.h"
#include "game/services/MoneyFlight.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"
#include "game/track/FinWall.h"
#include "game/track/GroundTextureAdjuster.h"
#include "game/track/LevelEnd.h"
#include "game/track/ObstacleMovement.h"
#include "game/track/ObstacleRL.h"
#include "game/track/Obstacles.h"
#include "game/track/Platforms.h"
#include "game/track/Ramps.h"
#include "game/track/Traps.h"
#include "game/ui/Breathe.h"
#include "game/ui/EX_UIManager.h"
#include "game/ui/InterfaceButton.h"
#include "game/ui/StageUIManager.h"
#include "game/ui/StartButton.h"
#include "game/ui/StartHint.h"

namespace game {

// Renaming a class stops the build here until its template argument follows, but leaves the
// literal as it was: the registered name changes only when the string is edited too.
void registerGameComponents() {
    // Bound by reference, so the additions below land in the object instance() hands out and not
    // in a local copy.
    engine::ComponentTypes& types = engine::ComponentTypes::instance();
    types.add<EX_GameManager>("EX_GameManager");
    types.add<EX_LevelManager>("EX_LevelManager");
    types.add<EX_TimeManager>("EX_TimeManager");
    types.add<CheatManager>("CheatManager");
    types.add<DPManager>("DPManager");
    types.add<EX_CurrencyManager>("EX_CurrencyManager");
    types.add<EX_IncrementalManager>("EX_IncrementalManager");
    types.add<PlayerStatManager>("PlayerStatManager");
    types.add<EX_CameraManager>("EX_CameraManager");
    types.add<PlayerController>("PlayerController");
    types.add<PlayerOrb>("PlayerOrb");
    types.add<IdleBob>("IdleBob");
    types.add<EX_UIManager>("EX_UIManager");
    types.add<InterfaceButton>("InterfaceButton");
    types.add<StageUIManager>("StageUIManager");
    types.add<StartHint>("StartHint");
    types.add<Breathe>("Breathe");
    types.add<MoneyFlight>("MoneyFlight");
    types.add<CameraFollow>("CameraFollow");
    types.add<LookAtCamera>("LookAtCamera");
    types.add<StartButton>("StartButton");
    types.add<ObjectPool>("ObjectPool");
    // This class and EX_ParticleManager are separate types under separate names; swapping the two
    // literals would still compile and pair each name with the other class.
    types.add<ParticleManager>("ParticleManager");
    types.add<EX_ParticleManager>("EX_ParticleManager");
    types.add<BulletBehaviour>("BulletBehaviour");
    types.add<RicochetArea>("RicochetArea");
    types.add<Obstacles>("Obstacles");
    types.add<ObstacleRL>("ObstacleRL");
    types.add<ObstacleMovement>("ObstacleMovement");
    types.add<GroundTextureAdjuster>("GroundTextureAdjuster");
    types.add<Platforms>("Platforms");
    types.add<Traps>("Traps");
    types.add<FillBar>("FillBar");
    types.add<GateBehaviour>("GateBehaviour");
    types.add<OrbBehaviour>("OrbBehaviour");
    types.add<GiftBox>("GiftBox");
    types.add<EnemyBehaviour>("EnemyBehaviour");
    types.add<AppEventReporter>("AppEventReporter");
    // Added alongside PlayerController, not in its place, just as RunnerGameManager below is added
    // besides EX_GameManager.
    types.add<PlayerRunnerController>("PlayerRunnerController");
    types.add<RunnerGameManager>("RunnerGameManager");
    types.add<FinWall>("FinWall");
    types.add<LevelEnd>("LevelEnd");
    types.add<Ramps>("Ramps");
    // No add call takes a result from an earlier one; the registry is all they share.
    types.add<EngineHum>("EngineHum");
}

}  // namespace game
