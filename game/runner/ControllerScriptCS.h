#pragma once
#include "engine/core/Component.h"
#include "game/audio/SoundManagerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/runner/SwipeControlsCS.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animation;
class Animator;
class Camera;
class GameObject;
class TextMesh;
class Transform;
} // namespace engine

namespace lanechase {

class CameraControllerCS;
class CheckPointsMainCS;
class EnemyControllerCS;
class GlobalAchievementControllerCS;
class InGameScriptCS;
class MenuScriptCS;
class PatchesRandomizerCS;
class PitsMainControllerCS;
class PlayerFrontColliderScriptCS;
class PlayerSidesColliderScriptCS;
class PowerupsMainControllerCS;
class WidgetMenuScript;

// Moves the rider: along the checkpoint path at a speed that rises over the run, into one of three
// lanes (or by tilt), on the ground found by a downward probe or through the air, into pits; carries
// the blob shadow and the two collision probes along, plays the death scene and turns the player's
// commands into lane changes, jumps, ducks and dives. On "Player", beside the run state.
class ControllerScriptCS : public engine::Component {
    ENGINE_COMPONENT(ControllerScriptCS)
public:
    enum class StrafeDirection : int { Strafe_Left = 0, Strafe_Right = 1 };
    // The stored control setting uses 1 for swipe and any other value for tilt.
    enum class ControlType : int { Swipe = 1, Gyro = 2 };

    // What the last ground probe found.
    struct GroundHit {
        glm::vec3 point{0};
        glm::vec3 normal{0, 1, 0};
        void reflect(engine::Fields& f);
    };

    // Scene configuration.
    std::vector<engine::Animator*> players;     // driven in parallel with the rider; gaps skipped
    std::array<engine::GameObject*, 3> playr{}; // "William", "Ethan", "Jake"
    engine::Animator* enemy = nullptr;          // the chasing enemy's animator
    glm::vec3 v3BNCDefaultScale{1};             // front probe's local scale at creation
    glm::vec3 v3BFCDefaultScale{1};             // side probe's local scale at creation

    // Motion state.
    engine::Transform* tPlayer = nullptr;         // the rider root
    engine::Transform* tPlayerRotation = nullptr; // turned to the path heading
    engine::Animation* aPlayer = nullptr;         // clip rig
    engine::Animator* aPlayerMecAnim = nullptr;   // state-machine rig
    bool mecanimEnabled = false;                  // true: the state-machine rig is in use
    glm::vec3 v3DefaultPlayerAnimPosition{0};     // the state-machine rig's local pose at creation
    glm::vec3 v3DefaultPlayerAnimRotation{0};
    engine::Transform* tPlayerSidesCollider = nullptr;
    engine::Transform* tFrontCollider = nullptr;
    float fCurrentWalkSpeed = 0;      // units per second the rider tends to; rises over the run
    float tCurrentAngle = 0;          // path heading, degrees
    float fJumpForwardFactor = 0;     // forward boost while jumping
    float fCurrentUpwardVelocity = 0; // units per second while airborne
    float fCurrentHeight = 0;         // rider height while airborne
    float fContactPointY = 0;         // ground height under the rider; -10000 when there is none
    bool bInAir = false;
    bool bJumpFlag = false; // a jump starts on the next physics tick
    bool bInJump = false;   // the airborne phase is a jump
    bool bDiveFlag = false;
    bool bExecuteLand = false; // a jump started and its landing bookkeeping is pending
    bool bInStrafe = false;
    bool bInDuck = false;
    float fForwardAccleration = 0; // 2 on the ground, 1 in the air
    engine::Transform* tBlobShadowPlane = nullptr;
    glm::vec3 CurrentDirection{0}; // path direction

    // Collaborators, found at creation.
    PatchesRandomizerCS* hPatchesRandomizerCS = nullptr;
    CheckPointsMainCS* hCheckPointsMainCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    PitsMainControllerCS* hPitsMainControllerCS = nullptr;
    PowerupsMainControllerCS* hPowerupScriptCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    GlobalAchievementControllerCS* hGlobalAchievementControllerCS = nullptr;
    SoundManagerCS* hSoundManagerCS = nullptr;
    CameraControllerCS* hCameraControllerCS = nullptr;
    EnemyControllerCS* hEnemyControllerCS = nullptr;
    MenuScriptCS* hMenuScriptCS = nullptr;         // 3D menu layer only
    WidgetMenuScript* hWidgetMenuScript = nullptr; // widget menu layer only
    PlayerFrontColliderScriptCS* hPlayerFrontColliderScriptCS = nullptr;
    PlayerSidesColliderScriptCS* hPlayerSidesColliderScriptCS = nullptr;

    GroundHit hitInfo;                   // the last ground the probe hit
    bool bGroundhit = false;             // whether the last ground probe hit
    float fHorizontalDistance = 0;       // signed offset from the path's mid line, -20 to 20
    float fCurrentForwardSpeed = 0.4f;   // advance along the path per physics tick
    float fCurrentDistance = 0;          // distance run over the whole run
    float fCurrentMileage = 0;           // fCurrentDistance / 12, shown by the HUD
    float fPitFallLerpValue = 0;         // game time a pit fall began
    float fPitFallForwardSpeed = 0;      // forward speed at pit entry
    float fPitPositionX = 0;             // world x beyond which a pit fall has no forward speed
    float fDeathAnimStartTime = 0;       // when the death scene began; 0 = not begun
    int iDeathAnimEndTime = 3;           // seconds the death scene lasts
    bool JumpAnimationFirstTime = true;  // the current jump's animation cue has not played yet
    engine::Camera* HUDCamera = nullptr; // 3D menu layer only
    engine::Transform* tPauseButton = nullptr;
    engine::Transform* tHUDGroup = nullptr;
    SwipeControlsCS* swipeLogic = nullptr;
    int iLanePosition = 0; // -1 left, 0 middle, 1 right
    int iLastLanePosition = 0;
    bool bMouseReleased = true; // no swipe recognised since the last pointer release
    bool bControlsEnabled = true;
    SwipeControlsCS::SwipeDirection directionQueue = SwipeControlsCS::SwipeDirection::Null;
    bool bDirectionQueueFlag = false;
    float fStartingWalkSpeed = 210;
    float fEndingWalkSpeed = 280;
    float fCurrentWalkAccleration = 0.7f; // walk speed gain per second
    float fJumpPush = 240;                // take-off vertical speed; also the vertical speed limit
    float fCurrentDistanceOnPath = 0;     // distance along the current patch's path
    bool swipeControlsEnabled = true;     // false: tilt steering
    float fCurrentStrafePosition = 0;     // lane-change progress, -1 to 1
    float fSpeedMultiplier = 5;           // lane-change progress per second

    // Revive offer.
    engine::GameObject* saveMeDia = nullptr;    // shown when the death scene starts
    engine::GameObject* moneyCanvas = nullptr;  // the not-enough-coins panel
    int DiamondRange = 10;                      // coin price of the next revive
    engine::TextMesh* diamondShow = nullptr;    // shows DiamondRange
    int givelifeCount = 0;                      // revives paid with coins in this run
    engine::GameObject* bubble = nullptr;       // shield visual
    engine::TextMesh* respawnCounter = nullptr; // the "3", "2", "1" countdown

    // The runner of the loaded scene; set at creation, cleared when it is destroyed.
    static inline ControllerScriptCS* _share = nullptr;
    // Which reward a finished rewarded video gives: "InControl" revives, "InGame" doubles the coins.
    static inline std::string _adStatus;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void launchGame();
    void togglePlayerAnimation(bool state);
    bool isMechAnimEnabled() const { return mecanimEnabled; }
    bool isSwipeControlEnabled() const { return swipeControlsEnabled; }
    void toggleSwipeControls(bool state);
    int getAccleration() const { return 550; }
    float getCurrentMileage() const { return fCurrentMileage; }
    float getCurrentForwardSpeed() const { return fCurrentForwardSpeed; }
    float getCurrentWalkSpeed() const { return fCurrentWalkSpeed; }
    int getCurrentLane() const { return iLanePosition; }
    float getCurrentPlayerRotation() const { return tCurrentAngle; }
    bool isInAir() const { return bInAir || bJumpFlag || bInJump || bDiveFlag; }
    void setCurrentDistanceOnPath(float value) { fCurrentDistanceOnPath = value; }
    void setPitFallLerpValue(float value) { fPitFallLerpValue = value; }
    void setPitFallForwardSpeed(float value) { fPitFallForwardSpeed = value; }
    // One step of the death scene; true once it is over.
    bool DeathScene();

    // Commands (ControllerScriptCSActions.cpp).
    void SwipeMovementControl();
    void getClicks();
    void strafePlayer(StrafeDirection direction);
    void switchStrafeToSprint();
    void duckPlayer();
    bool isPlayingDuck() const;
    void processStumble();

    // The revive offer's operations (ControllerScriptCSRevive.cpp); scene controls reach them by name.
    void cutCoinsandContinue();
    void ShowRewardedAd();
    void onAdRewardGivenEvent();
    void OnRewardSkip();
    void onAdSkipped();
    void OnOk_btn();

private:
    engine::Routine FrontColliderOnn();
    engine::Routine respawnTimer();
    void standUpFromDeath();
    void startShieldAndCountdown();
    engine::Routine playIdleAnimations();
    void findCollaborators();
    void chooseCharacter();
    void setUpRig();
    void updateForwardSpeed(float dt);
    void placeRider(float dt);
    glm::vec3 lateralPlacement(int s, float dt);
    float tiltValue() const;
    bool pitConfirmed(const glm::vec3& h, int s);
    void integrateJump(float dt);
    void integrateDive(float dt);
    void placeShadowAndProbes();
    void jumpCueAndLanding();
    void startJump();

    // Commands.
    bool endDuckIfOver();
    void commandJump();
    void commandDuck();
    void commandLane(int step, StrafeDirection direction);

    // Rig, characters, sounds and progress.
    void everyCharacterPlays(std::string_view state);
    void everyCharacterPlaysWithSound(std::string_view state, SoundManagerCS::CharacterSounds sound);
    void restoreProbeScales();
    void setBool(std::string_view parameter, bool value);
    void playSound(SoundManagerCS::CharacterSounds sound);
    void stopSound(SoundManagerCS::CharacterSounds sound);
    void countForProgress(MissionsControllerCS::MissionTypes type);
    void showDiamondRange();

    int iShownDiamondRange = -1; // the price last written into diamondShow
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::ControllerScriptCS::StrafeDirection> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Strafe_Left", 0}, {"Strafe_Right", 1}}};
};
template <> struct engine::EnumNames<lanechase::ControllerScriptCS::ControlType> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Swipe", 1}, {"Gyro", 2}}};
};
