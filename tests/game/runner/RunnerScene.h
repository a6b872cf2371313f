/*
 * Builds a playable scene without a scene file, for tests that step it frame by frame.
 * SceneOptions picks the rig, the menu layer and the holes in the road; the RunnerScene
 * constructor then loads the project settings, registers the components, stores two road templates
 * and creates the objects in one batch. Nothing has been stepped when it returns, so a test calls
 * launch first and then steers and waits with the helpers. The steering helpers step the engine
 * themselves, so input also costs game time.
 */
#pragma once
// A small running game built in code: "Player" with the run components on a straight, flat road
// (patches 3000 long along +x, ground on layer 9 with its top at height 0), the two collision probes,
// the blob shadow, a rig, and the collaborators the runner and the run state look up.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/EnemyControllerCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"
#include "game/runner/SwipeControlsCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PathLineDrawerCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace runnertest {

// Seconds per frame: 50 frames make one second of game time, which is how frame counts in the
// tests turn into durations.
inline constexpr float kTick = 0.02f;
inline constexpr int kGroundLayer = 9;
inline constexpr int kObstacleLayer = 10;

// Clip puts an Animation under "Prisoner", StateMachine puts an Animator under
// "Prisoner(MecAnim)", and None adds neither. The member of RunnerScene that belongs to a rig not
// chosen, clips or machine, stays null.
enum class Rig { Clip, StateMachine, None };
// ThreeD creates the MenuScriptCS group and the HUD with its camera. Widget creates only the
// widget root, and RunnerScene::menu then stays null.
enum class MenuLayer { ThreeD, Widget };

struct SceneOptions {
    Rig rig = Rig::Clip;
    MenuLayer menu = MenuLayer::ThreeD;
    // Stretches of the start patch without ground, as [from, to) in x.
    std::vector<std::pair<float, float>> gaps;
};

// Built from the source directory, so the tests do not depend on the directory they are started
// from.
inline std::filesystem::path projectFile() {
    return std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "project.json";
}

// A box of ground on layer 9 from x0 to x1, top at height 0, wide enough for every lane.
inline void addGround(engine::GameObject& patch, float x0, float x1) {
    engine::GameObject& g = patch.createChild("Ground");
    g.setLayer(kGroundLayer);
    auto& box = g.addComponent<engine::BoxCollider>();
    // For x0 = -5 and x1 = 3005 the box is 3010 long and centred on x = 1500. A height of 2 around
    // y = -1 spans -2 to 0, which puts the surface at 0, and the width reaches from z = -100 to
    // 100.
    box.size = {x1 - x0, 2, 200};
    box.center = {(x0 + x1) / 2, -1, 0};
}

// A straight road along +x from 0 to 3000 at z = 0, with a checkpoint table as authored.
inline std::unique_ptr<engine::GameObject> straightPatch(const std::vector<std::pair<float, float>>& gaps) {
    auto patch = std::make_unique<engine::GameObject>("StraightPatch");
    engine::GameObject& group = patch->createChild("CheckPoints");
    auto& drawer = group.addComponent<lanechase::PathLineDrawerCS>();
    std::vector<glm::vec3> line;
    // 51 points, 60 apart, run from x = 0 to x = 3000. fPathLength below has to agree with this
    // spacing.
    for (int i = 0; i <= 50; ++i) line.emplace_back(60.0f * static_cast<float>(i), 0, 0);
    drawer.Parameterized_CPPositions = lanechase::PathLineDrawerCS::PathControlPointGenerator(line);
    drawer.fPathLength = 3000;
    // Ground begins 5 before the patch and ends 5 after it, so patches laid 3000 apart overlap by
    // 10 at the seam and leave no crack to fall through.
    float x = -5;
    // Gaps have to be in ascending order, apart from each other and inside the patch, because each
    // box runs from the end of the last gap to the start of the next. With one gap of {400, 500}
    // the ground is -5 to 400 and 500 to 3005; with no gaps it is a single box.
    for (const auto& [from, to] : gaps) {
        addGround(*patch, x, from);
        x = to;
    }
    addGround(*patch, x, 3005);
    return patch;
}

// Takes the log's sink away but keeps the lines in memory, so a test can still search them through
// captured().
inline void quiet(engine::Engine& e) {
    e.log().setSink(nullptr);
    e.log().setCapture(true);
}

// The raw pointers refer to objects created in the scene of e and are not owned here. clips,
// machine and menu may be null, depending on the options.
struct RunnerScene {
    engine::Engine e;
    engine::GameObject* player = nullptr;
    engine::GameObject* front = nullptr;
    engine::GameObject* sides = nullptr;
    engine::GameObject* saveMe = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::PitsMainControllerCS* pits = nullptr;
    lanechase::SwipeControlsCS* swipes = nullptr;
    lanechase::MenuScriptCS* menu = nullptr;
    lanechase::EnemyControllerCS* enemy = nullptr;
    lanechase::MissionsControllerCS* missions = nullptr;
    engine::Animation* clips = nullptr;
    engine::Animator* machine = nullptr;

    explicit RunnerScene(const SceneOptions& o = {}) {
        quiet(e);
        e.project() = engine::Project::load(projectFile());
        // The step length is copied by hand from the loaded project, so the load has to come
        // first.
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        // Only the start patch gets the gaps. The patch that follows is solid, so a test's pits
        // all lie in the first 3000 units.
        engine::GameObject& road = e.templates().add("StraightPatch", straightPatch(o.gaps));
        engine::GameObject& ahead = e.templates().add("PlainPatch", straightPatch({}));

        engine::Scene& s = e.scene();
        s.beginBatch();
        // The collaborators come before the player because buildPlayer hands the saveMe object
        // made here to the runner.
        buildCollaborators(o.menu);
        buildPlayer(o.rig, road, ahead);
        buildProbes();
        s.endBatch();
    }

    void frames(int n, float dt = kTick) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    // Runs until the predicate holds; the number of frames it took, or -1 after `limit`.
    template <class F> int framesUntil(F&& done, int limit = 2000) {
        // The predicate is tested after each frame, so the smallest result is 1 even if it already
        // held at the call. The default limit of 2000 frames is 40 seconds of game time.
        for (int i = 1; i <= limit; ++i) {
            e.frame(kTick);
            if (done()) return i;
        }
        return -1;
    }
    void launch() {
        // The first frame lets the components start before launchGame is called on one of them;
        // the second lets the launch take effect before the test goes on.
        frames(1);
        run->launchGame();
        frames(1);
    }
    glm::vec3 riderPosition() const { return player->transform().position(); }

    // A finger stroke from the screen centre, over three frames, as a player swipes.
    void swipe(glm::vec2 delta) {
        // Each pointer event gets its own frame, so the game sees the stroke grow. On a 1080 x
        // 1920 screen swipeRight goes from (540, 960) through (690, 960) to (840, 960). The
        // release has a frame as well, so a swipe moves the game on by 4 frames, or 0.08 s.
        const glm::vec2 c{static_cast<float>(e.app().screen.width) / 2,
                          static_cast<float>(e.app().screen.height) / 2};
        e.input().pointerDown(c);
        e.frame(kTick);
        e.input().pointerMove(c + delta * 0.5f);
        e.frame(kTick);
        e.input().pointerMove(c + delta);
        e.frame(kTick);
        e.input().pointerUp(c + delta);
        e.frame(kTick);
    }
    void swipeRight() { swipe({300, 0}); }
    void swipeLeft() { swipe({-300, 0}); }
    // Screen y grows upwards, so an upward stroke has a positive delta.
    void swipeUp() { swipe({0, 300}); }
    void swipeDown() { swipe({0, -300}); }
    // Down and up again on the same spot, two frames apart.
    void tap(glm::vec2 at) {
        // The position does not change between press and release, so there is no stroke to read as
        // a swipe. The call takes three frames.
        e.input().pointerDown(at);
        e.frame(kTick);
        e.frame(kTick);
        e.input().pointerUp(at);
        e.frame(kTick);
    }
    // The key is held for one frame and the release gets a second one, so the same key can be
    // pressed again straight after.
    void pressKey(engine::Key k) {
        e.input().keyDown(k);
        e.frame(kTick);
        e.input().keyUp(k);
        e.frame(kTick);
    }

    // A solid box on the road, its near face `ahead` units in front of the rider's front probe.
    engine::GameObject& blockAhead(const std::string& name, float ahead, int layer = kObstacleLayer,
                                   float z = 0) {
        engine::GameObject& o = e.scene().createObject(name);
        o.setLayer(layer);
        // The front probe is centred 7 ahead of the rider and is 2 long, so its face is at 8.
        // Adding half the box's length of 4 puts the near face exactly `ahead` beyond that: with
        // the rider at x = 50 and ahead = 100, the centre is 160 and the near face 158. A height
        // of 20 around y = 10 stands the box on the road.
        o.transform().setPosition({riderPosition().x + 8 + ahead + 2, 10, z});
        o.addComponent<engine::BoxCollider>().size = {4, 20, 10};
        return o;
    }

private:
    void buildCollaborators(MenuLayer layer) {
        engine::Scene& s = e.scene();
        if (layer == MenuLayer::ThreeD) {
            engine::GameObject& menuGroup = s.createObject("MenuGroup");
            menu = &menuGroup.addComponent<lanechase::MenuScriptCS>();
            // An orthographic HUD camera 10 units behind the HUD plane, the pause button near the
            // top right: seen at pixel (924, 1728) of the 1080 x 1920 screen.
            engine::GameObject& hud = s.createObject("HUDMainGroup");
            engine::GameObject& camera = hud.createChild("HUDCamera");
            camera.transform().setLocalPosition({0, 0, -10});
            auto& lens = camera.addComponent<engine::Camera>();
            lens.projection = engine::CameraProjection::Orthographic;
            // Half the visible height: 10 units cover 1920 pixels, or 192 pixels a unit. The pause
            // button at (2, 4) is therefore seen at 540 + 384 = 924 and 960 + 768 = 1728. Changing
            // this size or the button's position moves the pixel that tests have to tap.
            lens.orthographicSize = 5;
            hud.createChild("HUDGroup").createChild("HUDPause").transform().setLocalPosition({2, 4, 0});
        } else {
            s.createObject("UI Root (2D)").addComponent<lanechase::WidgetMenuScript>();
        }
        s.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
        s.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();
        enemy = &s.createObject("Enemy").addComponent<lanechase::EnemyControllerCS>();
        saveMe = &s.createObject("SaveMe");
        // Starts hidden, so a test can tell from its active state whether it has been shown.
        saveMe->setActive(false);
    }

    void buildPlayer(Rig rig, engine::GameObject& road, engine::GameObject& ahead) {
        engine::Scene& s = e.scene();
        player = &s.createObject("Player");
        run = &player->addComponent<lanechase::InGameScriptCS>();
        runner = &player->addComponent<lanechase::ControllerScriptCS>();
        swipes = &player->addComponent<lanechase::SwipeControlsCS>();
        player->addComponent<lanechase::CheckPointsMainCS>();
        auto& patches = player->addComponent<lanechase::PatchesRandomizerCS>();
        // Both pointers refer to templates that were added to the engine's library before this
        // call.
        patches.startPatchTemplate = &road;
        patches.patchesTemplates = {&ahead};
        player->addComponent<lanechase::ElementsGeneratorCS>();
        pits = &player->addComponent<lanechase::PitsMainControllerCS>();
        player->addComponent<lanechase::PowerupsMainControllerCS>();
        missions = &player->addComponent<lanechase::MissionsControllerCS>();
        player->addComponent<lanechase::GlobalAchievementControllerCS>();
        // Assigned by hand, as a scene file would do with an authored reference.
        runner->saveMeDia = saveMe;

        engine::GameObject& rotation = player->createChild("PlayerRotation");
        engine::GameObject& mesh = rotation.createChild("PlayerMesh");
        if (rig == Rig::Clip) {
            engine::GameObject& prisoner = mesh.createChild("Prisoner");
            clips = &prisoner.addComponent<engine::Animation>();
            // Lengths are in seconds. Only "run" loops; the other five take the default wrap mode
            // of clip and play once. The names are the ones the authored scene is also checked
            // for.
            clips->clips = {clip("run", 0.6f, engine::WrapMode::Loop),
                            clip("jump", 0.8f),
                            clip("death", 1.0f),
                            clip("slide", 0.7f),
                            clip("left", 0.3f),
                            clip("right", 0.3f)};
        } else if (rig == Rig::StateMachine) {
            engine::GameObject& prisoner = mesh.createChild("Prisoner(MecAnim)");
            machine = &prisoner.addComponent<engine::Animator>();
            machine->controller = stateMachine();
            // The list holds this one animator, so the state-machine rig has a single character.
            runner->players = {machine};
        }
        player->createChild("BlobShadowPlane");
    }

    void buildProbes() {
        engine::Scene& s = e.scene();
        // Where the runner puts them at its first step, so nothing touches them before.
        front = &s.createObject("PlayerFrontCollider");
        front->transform().setPosition({57, 5.1f, 0});
        auto& fb = front->addComponent<engine::BoxCollider>();
        // With its centre offset the box spans x 56 to 58, y 3.6 to 11.6 and z -3 to 3, so its
        // underside stays clear of the road at height 0.
        fb.size = {2, 8, 6};
        fb.center = {0, 2.5f, 0};
        front->addComponent<engine::Rigidbody>();
        front->addComponent<lanechase::PlayerFrontColliderScriptCS>();
        sides = &s.createObject("PlayerSidesCollider");
        sides->transform().setPosition({50, 5.6f, 0});
        auto& sb = sides->addComponent<engine::BoxCollider>();
        // It covers the same heights as the front probe, 3.6 to 11.6, but is wider, from z = -5 to
        // 5, and sits level with the rider.
        sb.size = {2, 8, 10};
        sb.center = {0, 2, 0};
        sides->addComponent<engine::Rigidbody>();
        sides->addComponent<lanechase::PlayerSidesColliderScriptCS>();
    }

    // Sets only the name, length and wrap mode: the tests depend on timing and on which clip
    // plays, not on poses.
    static engine::AnimationClip clip(std::string name, float length,
                                      engine::WrapMode wrap = engine::WrapMode::Once) {
        engine::AnimationClip c;
        c.name = std::move(name);
        c.length = length;
        c.wrapMode = wrap;
        return c;
    }

    static engine::AnimatorController stateMachine() {
        engine::AnimatorController m;
        // All the parameters start false, so nothing is raised until the runner sets it.
        for (const char* p :
             {"RunAnim", "JumpAnim", "DuckAnim", "DeathAnim", "StrafeLeftAnim", "StrafeRightAnim"})
            m.parameters.push_back({p, false});
        const auto state = [&m](std::string name, float length, bool loop) {
            engine::AnimatorState st;
            // The name is copied here before it is moved into the clip below. Swapping the two
            // lines would leave the state with a moved-from name.
            st.name = name;
            st.motion = clip(std::move(name), length);
            st.loop = loop;
            m.states.push_back(std::move(st));
        };
        state("idle", 1.0f, true);
        state("IdleRun", 0.6f, true);
        state("Run", 0.6f, true);
        state("RunJump1", 0.5f, false);
        state("RunJump2", 0.5f, false);
        state("Slide", 0.6f, false);
        state("Death", 1.0f, false);
        m.defaultState = "idle";
        // The only transition in the table. An exit time of 1 lets the slide play to its end, 0.6
        // s, before it blends into "Run" over 0.2 s.
        engine::AnimatorTransition slideToRun;
        slideToRun.from = "Slide";
        slideToRun.to = "Run";
        slideToRun.hasExitTime = true;
        slideToRun.exitTime = 1;
        slideToRun.duration = 0.2f;
        m.transitions.push_back(slideToRun);
        return m;
    }
};

} // namespace runnertest
