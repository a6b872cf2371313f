#pragma once
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {
class TextMesh;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class MissionsControllerCS;
class GlobalAchievementControllerCS;
class PowerupsMainControllerCS;
class ControllerScriptCS;

// The 3D-text heads-up display on "HUDMainGroup". It earns the run's score: every tenth of a second
// of game time the distance covered since the last update becomes score points, reported to the
// missions and achievements. It shows the score and coins, pops a notice at every 500 distance units
// and drops a notice into view when a mission is completed.
class HUDControllerCS : public engine::Component {
    ENGINE_COMPONENT(HUDControllerCS)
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
    // Widens the backgrounds when the numbers gain a digit; only a scene event calls it.
    void resizeDigitContainer();

private:
    void findCollaborators();

    InGameScriptCS* hInGameScriptCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    GlobalAchievementControllerCS* hGlobalAchievementControllerCS = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    engine::TextMesh* tmHUDCurrencyText = nullptr;
    engine::TextMesh* tmHUDScoreText = nullptr;
    engine::GameObject* tHUDScoreContainerMid = nullptr;
    engine::GameObject* tHUDCurrencyContainerMid = nullptr;
    float fPreviousDistance = 0;
    float fCurrentDistance = 0;
    float fCurrentTime = 0;
    float fPreviousTime = 0;
    float fDistanceNotification = 500.0f;
    int iDistanceNotifState = 0; // 0 idle, 1 growing, 2 to be hidden, 3 resetting
    engine::GameObject* tDistanceNotification = nullptr;
    engine::TextMesh* tmDistanceNotif = nullptr;
    int iDivisorScore = 10;
    int iDivisorCurrency = 10;
    engine::GameObject* tMissionDropDown = nullptr;
    engine::TextMesh* missionDescription = nullptr;
    int missionDropDownState = -1; // -1 idle, 0 dropping in, 1 rising out, 2 finished
};

} // namespace lanechase
