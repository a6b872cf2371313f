/*
 * Ties the game's component classes to the order numbers from ExecutionOrder.h and enters a few of
 * their static members by name in the same registry. One function does this on a registry the
 * caller owns, in a single pass with no branches. The place of a class in the list does not decide
 * when it runs; the number beside it does, so the track classes stand far down the list and still
 * come ahead of the interface. Four classes have a number of their own and the rest share
 * kDefault.
 */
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
#include "game/interface/AchievementsButtonHandler.h"
#include "game/interface/ControlsButtonHandler.h"
#include "game/interface/CostumesButtonHandler.h"
#include "game/interface/HomeButtonHandler.h"
#include "game/interface/IAPButtonHandler.h"
#include "game/interface/InstructionButtonHandler.h"
#include "game/interface/MissionsButtonHandler.h"
#include "game/interface/MusicButtonHandler.h"
#include "game/interface/PauseButtonHandler.h"
#include "game/interface/PowerupButtonHandler.h"
#include "game/interface/ResumeButtonHandler.h"
#include "game/interface/SettingsButtonHandler.h"
#include "game/interface/ShopButtonHandler.h"
#include "game/interface/SoundButtonHandler.h"
#include "game/interface/TapToPlayHandler.h"
#include "game/interface/UtilitiiesButtonHandler.h"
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
#include "game/setpieces/CsLayerSwitch.h"
#include "game/setpieces/CsLayersSet.h"
#include "game/setpieces/CsLightParameters.h"
#include "game/setpieces/CsLightSwitch.h"
#include "game/setpieces/CsRendererLighter.h"
#include "game/setpieces/CsTriggerController.h"
#include "game/setpieces/HurdleSound.h"
#include "game/setpieces/SirenRotateCS.h"
#include "game/setpieces/TerrainRand.h"
#include "game/setpieces/destroyBridge.h"
#include "game/setpieces/pilarFalling.h"
#include "game/setpieces/rotateTiles.h"
#include "game/setpieces/startSceneDoor.h"
#include "game/setpieces/ClosePanel.h"
#include "game/setpieces/FrameRateSwitch.h"
#include "game/setpieces/PlayManager.h"
#include "game/setpieces/PlayMove.h"
#include "game/setpieces/PlayerAnimation.h"
#include "game/setpieces/PolicyHandler.h"
#include "game/setpieces/ScreenCap.h"
#include "game/setpieces/framespersecondCS.h"
#include "engine/physics/CharacterMotion.h"
#include "game/shop/ShopCostumeScriptCS.h"
#include "game/shop/ShopIAPScriptCS.h"
#include "game/shop/ShopPowerupScriptCS.h"
#include "game/shop/ShopScriptCS.h"
#include "game/shop/ShopUtilityScriptCS.h"
#include "game/interface/WidgetHUDScript.h"
#include "game/shop/WidgetCostumeItemScript.h"
#include "game/shop/WidgetPowerupItemScript.h"
#include "game/shop/WidgetShopIAPItemScript.h"
#include "game/shop/WidgetUtilityItemScript.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/ObstacleScriptCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PathLineDrawerCS.h"
#include "game/track/PitsMainControllerCS.h"

namespace lanechase {

// Adds to the registry it is given and keeps nothing itself. A new component needs its header
// among the includes and a line here. It should leave kDefault only when other components must
// find its work done, or when it builds on theirs: an order of -85, for example, would fall after
// the checkpoints at -90 and before the patches at -80.
void registerGameComponents(engine::ComponentRegistry& registry) {
    using namespace order;
    // At -100 this comes before the checkpoints, patches and elements at -90, -80 and -70, and
    // before the default 0. With a number above 0 it would follow the interface components, which
    // would then ask for the interface variant before it had been chosen.
    registry.add<InGameScriptCS>(kRunState);
    // The member's address is a template argument, so the member has to be static and accessible
    // from here. The quoted name is separate text: after a rename the compiler rejects the old
    // address, but it does not notice an outdated string.
    registry.addStatic<&InGameScriptCS::_share>("InGameScriptCS::_share");
    registry.add<SwipeControlsCS>(kDefault);
    registry.add<MenuScriptCS>(kDefault);
    registry.addStatic<&MenuScriptCS::_share>("MenuScriptCS::_share");
    registry.add<WidgetMenuScript>(kDefault);
    registry.add<TapToPlayHandler>(kDefault);
    registry.add<InstructionButtonHandler>(kDefault);
    registry.add<SettingsButtonHandler>(kDefault);
    registry.add<MissionsButtonHandler>(kDefault);
    // What this class and CostumesButtonHandler add to their base is an onClick, so their own work
    // waits for a tap and needs no special order.
    registry.add<AchievementsButtonHandler>(kDefault);
    registry.add<ShopButtonHandler>(kDefault);
    registry.add<CostumesButtonHandler>(kDefault);
    registry.add<IAPButtonHandler>(kDefault);
    registry.add<PowerupButtonHandler>(kDefault);
    registry.add<UtilitiiesButtonHandler>(kDefault);
    registry.add<PauseButtonHandler>(kDefault);
    registry.add<ResumeButtonHandler>(kDefault);
    registry.add<HomeButtonHandler>(kDefault);
    registry.add<MusicButtonHandler>(kDefault);
    registry.add<SoundButtonHandler>(kDefault);
    // Its start asks ControllerScriptCS which control scheme is on. Both share kDefault, so the
    // number puts neither of them first.
    registry.add<ControlsButtonHandler>(kDefault);
    registry.add<cameraEventading>(kDefault);
    registry.add<Launcher>(kDefault);
    registry.add<LookAtPlayer>(kDefault);
    registry.add<CameraMove>(kDefault);
    registry.add<CameraMoveKestrova>(kDefault);
    // The HUD's start looks up five components on "Player". Of these only InGameScriptCS has a
    // lower number; the others share kDefault with the HUD, whose start therefore just stores the
    // pointers and reads no values through them.
    registry.add<HUDControllerCS>(kDefault);
    registry.add<WidgetHUDScript>(kDefault);
    registry.add<WidgetCostumeItemScript>(kDefault);
    registry.add<WidgetPowerupItemScript>(kDefault);
    registry.add<WidgetShopIAPItemScript>(kDefault);
    registry.add<WidgetUtilityItemScript>(kDefault);
    registry.add<SoundManagerCS>(kDefault);
    registry.add<PowerupsMainControllerCS>(kDefault);
    registry.add<CameraControllerCS>(kDefault);
    registry.add<EnemyControllerCS>(kDefault);
    registry.add<SirenRotateCS>(kDefault);
    registry.add<destroyBridge>(kDefault);
    registry.add<pilarFalling>(kDefault);
    registry.add<startSceneDoor>(kDefault);
    registry.add<HurdleSound>(kDefault);
    registry.add<rotateTiles>(kDefault);
    registry.add<PolicyHandler>(kDefault);
    registry.add<ClosePanel>(kDefault);
    registry.add<framespersecondCS>(kDefault);
    registry.add<FrameRateSwitch>(kDefault);
    registry.add<ScreenCap>(kDefault);
    registry.add<PlayManager>(kDefault);
    registry.add<PlayMove>(kDefault);
    registry.add<PlayerAnimation>(kDefault);
    // An engine class registered next to the game's own, hence the qualified name; TapControl at
    // the end of the list is the other one.
    registry.add<engine::CharacterMotion>(kDefault);
    registry.add<TerrainRand>(kDefault);
    registry.add<CsLayersSet>(kDefault);
    registry.add<CsLayerSwitch>(kDefault);
    registry.add<CsTriggerController>(kDefault);
    registry.add<CsLightParameters>(kDefault);
    registry.add<CsLightSwitch>(kDefault);
    registry.add<CsRendererLighter>(kDefault);
    registry.add<MissionsControllerCS>(kDefault);
    registry.add<GlobalAchievementControllerCS>(kDefault);
    // Registered after dozens of kDefault components and still created and ticked before them,
    // because -90 is lower than 0.
    registry.add<CheckPointsMainCS>(kCheckpoints);
    // The two path lengths belong to the class, not to an instance, so each gets an entry of its
    // own beside the component's.
    registry.addStatic<&CheckPointsMainCS::fPathLength>("CheckPointsMainCS::fPathLength");
    registry.addStatic<&CheckPointsMainCS::fNextPathLength>("CheckPointsMainCS::fNextPathLength");
    registry.add<PathLineDrawerCS>(kDefault);
    // Has to stay between kCheckpoints and kElements: it needs the finished path, and the element
    // generator needs the patches it lays.
    registry.add<PatchesRandomizerCS>(kPatches);
    // The last of the early group. At -70 it finds the first patches laid, and its pools are built
    // before the kDefault components run.
    registry.add<ElementsGeneratorCS>(kElements);
    registry.add<ObstacleScriptCS>(kDefault);
    registry.add<PowerupScriptCS>(kDefault);
    registry.add<ControllerScriptCS>(kDefault);
    registry.addStatic<&ControllerScriptCS::_share>("ControllerScriptCS::_share");
    registry.addStatic<&ControllerScriptCS::_adStatus>("ControllerScriptCS::_adStatus");
    registry.add<PlayerFrontColliderScriptCS>(kDefault);
    registry.add<PlayerSidesColliderScriptCS>(kDefault);
    registry.add<PitsMainControllerCS>(kDefault);
    // The component and its static _instance are separate entries; add does not mention the
    // static, so the next line has to name it.
    registry.add<AdsManager>(kDefault);
    registry.addStatic<&AdsManager::_instance>("AdsManager::_instance");
    registry.add<CallAds>(kDefault);
    registry.add<LifeGiven>(kDefault);
    registry.add<MoneyCanvas>(kDefault);
    registry.add<ShopScriptCS>(kDefault);
    registry.add<ShopCostumeScriptCS>(kDefault);
    registry.add<ShopPowerupScriptCS>(kDefault);
    registry.add<ShopUtilityScriptCS>(kDefault);
    registry.add<ShopIAPScriptCS>(kDefault);
    registry.add<engine::TapControl>(kDefault);
}

} // namespace lanechase
