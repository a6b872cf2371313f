#pragma once
#include "engine/core/Component.h"
#include "game/interface/MenuScriptCS.h"

namespace lanechase {

class WidgetMenuScript;
class ControllerScriptCS;
class SoundManagerCS;
class PowerupsMainControllerCS;
class CameraControllerCS;
class MissionsControllerCS;
class GlobalAchievementControllerCS;

// The hub of one run: the world-frozen flag every per-tick component checks, the small run state
// machine (main menu, running, paused, dying, game over), the rider's energy, the run's score and
// the coin balance. Requests that need the menu layer are recorded as sub-states and carried out
// on this component's next frame tick. Leaving a run always reloads scene 0.
class InGameScriptCS : public engine::Component {
    ENGINE_COMPONENT(InGameScriptCS)
public:
    int CurrentEnergy = 100; // the run is over when it is below 1
    int iPauseStatus = 0;    // 0 running, 1 pause requested, 2 pause menu shown, 3 resume requested
    int iDeathStatus = 0;    // 0 none, 1 end the power-ups next tick, 2 bring up the menu layer next tick
    bool bGameOver = false;  // from the game-over set-up until a revive
    bool bGamePaused = true; // the world is frozen

    // The run state of the loaded scene; set at start, cleared when it is destroyed.
    static inline InGameScriptCS* _share = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onApplicationPause(bool pause) override;
    void onDestroy() override;

    void launchGame();
    void pauseGame();
    void processClicksPauseMenu(MenuScriptCS::PauseMenuEvents index);
    void setupDeathMenu();
    void procesClicksDeathMenu(MenuScriptCS::GameOverMenuEvents index);
    void collidedWithObstacle();
    void decrementEnergy(int amount) { CurrentEnergy -= amount; }
    int getCurrentEnergy() const { return CurrentEnergy; }
    bool isEnergyZero() const { return CurrentEnergy < 1; }
    bool isGamePaused() const { return bGamePaused; }
    int getLevelScore() const { return iLevelScore; }
    void incrementLevelScore(int amount) { iLevelScore += amount; }
    int getCurrencyCount() const { return iCurrencyCount; }
    // Spending may leave a negative balance; nothing checks the sign.
    void alterCurrencyCount(int delta);
    bool isCustomMenuEnabled() const { return customMenuEnabled; }
    void ShowRewardedAd();

private:
    void enableMenuLayer(bool on);
    void showHUD();
    void findCollaborators();

    int iLevelScore = 1000;        // raised by the HUD as distance is covered
    int iCurrencyCount = 0;        // the coin balance as read at start and changed here
    bool customMenuEnabled = true; // true: 3D-text menus; false: widget menus
    MenuScriptCS* hMenuScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    SoundManagerCS* hSoundManagerCS = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    CameraControllerCS* hCameraControllerCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    GlobalAchievementControllerCS* hGlobalAchievementControllerCS = nullptr;
    int iMenuStatus = 0; // 1 scene just started, 2 main menu up, 0 run launched
};

} // namespace lanechase
