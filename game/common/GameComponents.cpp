#include "game/common/GameComponents.h"
#include "engine/app/TapControl.h"
#include "engine/core/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CallAds.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/ExecutionOrder.h"
#include "game/interface/HUDControllerCS.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/launch/CameraMove.h"
#include "game/launch/CameraMoveKestrova.h"
#include "game/launch/Launcher.h"
#include "game/launch/LookAtPlayer.h"
#include "game/launch/cameraEventading.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/EnemyControllerCS.h"
#include "game/runner/LifeGiven.h"
#include "game/runner/MoneyCanvas.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"
#include "game/runner/SwipeControlsCS.h"
#include "game/setpieces/SirenRotateCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/ObstacleScriptCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PathLineDrawerCS.h"
#include "game/track/PitsMainControllerCS.h"

namespace lanechase {

void registerGameComponents(engine::ComponentRegistry& registry) {
    using namespace order;
    registry.add<InGameScriptCS>(kRunState);
    registry.addStatic<&InGameScriptCS::_share>("InGameScriptCS::_share");
    registry.add<SwipeControlsCS>(kDefault);
    registry.add<MenuScriptCS>(kDefault);
    registry.addStatic<&MenuScriptCS::_share>("MenuScriptCS::_share");
    registry.add<WidgetMenuScript>(kDefault);
    registry.add<cameraEventading>(kDefault);
    registry.add<Launcher>(kDefault);
    registry.add<LookAtPlayer>(kDefault);
    registry.add<CameraMove>(kDefault);
    registry.add<CameraMoveKestrova>(kDefault);
    registry.add<HUDControllerCS>(kDefault);
    registry.add<SoundManagerCS>(kDefault);
    registry.add<PowerupsMainControllerCS>(kDefault);
    registry.add<CameraControllerCS>(kDefault);
    registry.add<EnemyControllerCS>(kDefault);
    registry.add<SirenRotateCS>(kDefault);
    registry.add<MissionsControllerCS>(kDefault);
    registry.add<GlobalAchievementControllerCS>(kDefault);
    registry.add<CheckPointsMainCS>(kCheckpoints);
    registry.addStatic<&CheckPointsMainCS::fPathLength>("CheckPointsMainCS::fPathLength");
    registry.addStatic<&CheckPointsMainCS::fNextPathLength>("CheckPointsMainCS::fNextPathLength");
    registry.add<PathLineDrawerCS>(kDefault);
    registry.add<PatchesRandomizerCS>(kPatches);
    registry.add<ElementsGeneratorCS>(kElements);
    registry.add<ObstacleScriptCS>(kDefault);
    registry.add<PowerupScriptCS>(kDefault);
    registry.add<ControllerScriptCS>(kDefault);
    registry.addStatic<&ControllerScriptCS::_share>("ControllerScriptCS::_share");
    registry.addStatic<&ControllerScriptCS::_adStatus>("ControllerScriptCS::_adStatus");
    registry.add<PlayerFrontColliderScriptCS>(kDefault);
    registry.add<PlayerSidesColliderScriptCS>(kDefault);
    registry.add<PitsMainControllerCS>(kDefault);
    registry.add<AdsManager>(kDefault);
    registry.addStatic<&AdsManager::_instance>("AdsManager::_instance");
    registry.add<CallAds>(kDefault);
    registry.add<LifeGiven>(kDefault);
    registry.add<MoneyCanvas>(kDefault);
    registry.add<engine::TapControl>(kDefault);
}

} // namespace lanechase
