#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class MissionsControllerCS;
class GlobalAchievementControllerCS;
class PowerupsMainControllerCS;
class ControllerScriptCS;

// The widget heads-up display on "UI Root (2D)/Camera/Anchor/HUDGroup", with the same logic and
// timing as the 3D-text one: every tenth of a second of game time the distance covered becomes score
// points, reported to the missions and achievements; it shows the score and coins, pops a notice at
// every 500 distance units and drops a notice into view when a mission is completed. Notices are put
// out of view by moving them up, not by deactivating them. It never writes the stored "distance".
class WidgetHUDScript : public engine::Component {
    ENGINE_COMPONENT(WidgetHUDScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    void UpdateHUDStats();
    // Drops the mission notice with this text into view and back, one step a physics tick; the
    // caller starts it. A newer one restarts the drop from where the notice is. The text is copied
    // into the notice when the routine first runs (inside startRoutine), so it need only live
    // until the routine is started.
    engine::Routine displayMissionDescriptionDropDown(std::string_view description);
    // Grows the distance notice, then hides it; the HUD starts it under its own name.
    engine::Routine displayDistanceNotificaiton();
    // Showing and hiding the whole HUD is the menu layer's job.
    void toggleHUDGroupState(bool) {}

private:
    void findCollaborators();

    InGameScriptCS* hInGameScriptCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    GlobalAchievementControllerCS* hGlobalAchievementControllerCS = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    engine::UiLabel* uilScoreText = nullptr;
    engine::UiLabel* uilCurrencyText = nullptr;
    float fPreviousDistance = 0;
    float fCurrentDistance = 0;
    float fCurrentTime = 0;
    float fPreviousTime = 0;
    float fDistanceNotification = 500.0f;
    int iDistanceNotifState = 0; // 0 idle, 1 growing, 2 to be hidden, 3 resetting
    engine::GameObject* goDistanceNotification = nullptr;
    glm::vec3 distanceNotifDefaultPosition{0}; // as authored; the notice waits at y 1000 meanwhile
    engine::UiLabel* uilDistanceNotif = nullptr;
    engine::GameObject* tMissionDropDown = nullptr;
    engine::UiLabel* uilMissionDescription = nullptr;
    int missionDropDownState = -1; // -1 idle, 0 dropping in, 1 rising out, 2 finished
};

} // namespace lanechase
