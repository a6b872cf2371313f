#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Camera;
class GameObject;
class MeshRenderer;
class TextMesh;
} // namespace engine

namespace lanechase {

class CameraControllerCS;
class ControllerScriptCS;
class InGameScriptCS;
class Launcher;
class MissionsControllerCS;
class ShopScriptCS;
class SoundManagerCS;

// The 3D-text menus on "MenuGroup": main menu, pause menu with its resume countdown, game-over
// screen with its counting displays, instructions, settings, missions and achievements. A menu is
// shown by lifting its group to height 0 in front of the HUD camera and hidden by moving it up to
// 1000; taps become button presses through a ray cast from the HUD camera when the pointer is
// released. While a run goes on the run state keeps this component disabled.
class MenuScriptCS : public engine::Component {
    ENGINE_COMPONENT(MenuScriptCS)
public:
    enum class MenuIDs : int {
        MainMenu = 0,
        PauseMenu = 1,
        GameOverMenu = 2,
        InstructionsMenu = 3,
        SettingsMenu = 4,
        Shop = 5,
        MissionsMenu = 6,
        AchievementsMenu = 7
    };
    enum class PauseMenuEvents : int { Resume = 0, MainMenu = 1 };
    enum class GameOverMenuEvents : int { Back = 0, Play = 1, doubleCoin = 2 };
    static constexpr int kMenuCount = 8;

    // What the last tap ray hit.
    struct RayHit {
        glm::vec3 point{0};
        glm::vec3 normal{0};
        float distance = 0;
        engine::GameObject* gameObject = nullptr; // null when the ray hit nothing
        void reflect(engine::Fields& f);
    };

    // Scene configuration.
    int iResumeGameState = 0;                       // 0 idle; 1 starts the resume countdown; 2 counting
    std::vector<engine::Animator*> playerAndEnemy;  // frozen while the countdown runs
    engine::GameObject* lookPlayerCamera = nullptr; // carries the intro camera's look-at component
    engine::TextMesh* Scoretext = nullptr;          // game over: the run's coins, counted up
    engine::TextMesh* totalScore = nullptr;         // game over: the lifetime coins (or twice them)
    engine::TextMesh* distanceText = nullptr;       // game over: the run's score, counted up by 20
    engine::AudioSource* startEnemySound = nullptr; // played when a run is started

    // The one 3D menu system of the loaded scene; set in the first creation step.
    static inline MenuScriptCS* _share = nullptr;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onGUI(engine::GuiPass pass) override;
    void onDestroy() override;

    void ShowMenu(int index);
    void CloseMenu(int index);
    void displayPauseMenu() { ShowMenu(static_cast<int>(MenuIDs::PauseMenu)); }
    void ClosePausePanel() { CloseMenu(static_cast<int>(MenuIDs::PauseMenu)); }
    // The game-over screen comes up 1.2 s later, after an interstitial is offered at 1.0 s.
    void displayGameOverMenu();
    void waitForAd();
    // The game-over bookkeeping: the run's coins join both balances, then the screen shows.
    void wait();
    // Enables or disables the component, only when that changes its state.
    void setMenuScriptStatus(bool flag);
    void hideHUDElements() { moveHUDGroupTo(1000); }
    void showHUDElements() { moveHUDGroupTo(0); }
    void updatePauseMenuMissions(std::string_view description);
    void updateMissionsMenuMissions(std::string_view description);
    void updateAchievementsMenuDescription(std::string_view description);
    float getResolutionFactor() const { return fResolutionFactor; }
    int getCurrentMenu() const { return CurrentMenu; }

    void countScore();
    void countDistance();
    void countTotalScore();
    engine::Routine runScoreCounter();
    engine::Routine runDistanceCounter();
    engine::Routine runTotalScoreCounter();

private:
    void findCollaborators();
    void findMenus();
    void nudgeHUDGroups();
    void moveHUDGroupTo(float height);
    void moveMenuTo(int index, float height);
    void listenerClicks();
    void handlerAndroidBackButton();
    void handleTap(engine::GameObject& object);
    void pressButton(int menu, int button);
    void handlerMainMenu(int button);
    void handlerPauseMenu(int button);
    void handlerGameOverMenu(int button);
    void handlerSettingsMenu(int button);
    void closeAndShowMainMenu(int index);
    void resumeCountdown();
    void freezePlayerAndEnemy(bool frozen);
    void setRadio(engine::MeshRenderer* on, engine::MeshRenderer* off);
    void playButtonTap();
    std::vector<engine::GameObject*>* buttonsOf(int menu);

    engine::GameObject* tMenuGroup = nullptr; // parent of all menu groups
    int CurrentMenu = -1;                     // MenuIDs value of the menu in view; -1 none
    int iTapState = 0;                        // 0 idle, 1 pressed, 2 released
    int iAndroidBackTapState = 0;             // the back key's recogniser, same states
    float aspectRatio = 0;                    // screen height / width - 1.77
    float fResolutionFactor = 0;              // aspectRatio * 43
    engine::Camera* HUDCamera = nullptr;      // tap rays start from it
    ControllerScriptCS* hControllerScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    SoundManagerCS* hSoundManagerScriptCS = nullptr;
    CameraControllerCS* hcameraController = nullptr;
    Launcher* launch = nullptr;
    ShopScriptCS* hShopScriptCS = nullptr;                         // on the "Shop" group
    std::array<engine::GameObject*, kMenuCount> tMenuTransforms{}; // by MenuIDs
    std::vector<engine::GameObject*> tMainMenuButtons;
    std::vector<engine::GameObject*> tPauseButtons;
    std::vector<engine::GameObject*> tGameOverButtons;
    std::vector<engine::GameObject*> tInstructionsButtons;
    std::vector<engine::GameObject*> tSettingsButtons;
    std::vector<engine::GameObject*> tMissionsMenuButtons;
    std::vector<engine::GameObject*> tAchievementMenuButtons;
    int iMainMenuButtonsCount = 6;
    int iPauseButtonsCount = 2;
    int iGameOverButtonsCount = 3;
    int iInstructionsButtonsCount = 1;
    int iSettingsButtonsCount = 7;
    int iMissionsMenuButtonsCount = 1;
    int iAchievementMenuButtonsCount = 1;
    engine::TextMesh* tmPauseMenuMissionList = nullptr;
    engine::TextMesh* tmMissionsMenuMissionList = nullptr;
    engine::TextMesh* tmAchievementsMenuDescription = nullptr;
    engine::MeshRenderer* mrSwipeControls = nullptr;
    engine::MeshRenderer* mrGyroControls = nullptr;
    engine::MeshRenderer* mrMusicON = nullptr;
    engine::MeshRenderer* mrMusicOFF = nullptr;
    engine::MeshRenderer* mrSoundON = nullptr;
    engine::MeshRenderer* mrSoundOFF = nullptr;
    int iResumeGameStartTime = 0;                 // whole seconds of game time
    engine::TextMesh* tmPauseCountdown = nullptr; // "HUDMainGroup/HUDPauseCounter"
    int Myscore = 0;                              // shown by the game-over score counter
    int MyDistance = 0;                           // shown by the game-over distance counter
    bool gameover = false;                        // the game-over screen is up; drives the counters
    RayHit hit;
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::MenuScriptCS::MenuIDs> {
    static constexpr std::array<engine::EnumEntry, 8> entries{{{"MainMenu", 0},
                                                               {"PauseMenu", 1},
                                                               {"GameOverMenu", 2},
                                                               {"InstructionsMenu", 3},
                                                               {"SettingsMenu", 4},
                                                               {"Shop", 5},
                                                               {"MissionsMenu", 6},
                                                               {"AchievementsMenu", 7}}};
};
template <> struct engine::EnumNames<lanechase::MenuScriptCS::PauseMenuEvents> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Resume", 0}, {"MainMenu", 1}}};
};
template <> struct engine::EnumNames<lanechase::MenuScriptCS::GameOverMenuEvents> {
    static constexpr std::array<engine::EnumEntry, 3> entries{{{"Back", 0}, {"Play", 1}, {"doubleCoin", 2}}};
};
