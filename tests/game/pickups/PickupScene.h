/*
 * Builds a small game scene in code, so that pickups and power-ups can be tested without the
 * content files. The constructor registers the component types, load() installs build() as the
 * scene loader and runs the first frame, play() lifts the pause and step() lets time pass.
 * Settings that build() reads must be changed before load(). The accessors look their objects up
 * by name on each call, so they still work after a reload, but they expect the object to exist.
 */
#pragma once
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/MenuScriptCS.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"

#include <string>
#include <vector>

namespace pickups_test {

using PowerUps = lanechase::PowerupsMainControllerCS::PowerUps;

inline constexpr float kFrame = 1.0f / 60.0f;
// The meter's height when shown. The tests measure its idle position from here: 100 lower, at
// -188.6.
inline constexpr float kMeterAuthoredY = -88.6f;

// "Player" with the run state and the power-up controller, the two collision probes, the 3D menu
// layer with its HUD meter, and `floorCount` floors tagged "floor" whose colliders start off.
struct PickupScene {
    engine::Engine e;
    // Read each time the scene is built, so a change takes effect only at the next load.
    int floorCount = 3;

    // Registration happens here and not in load(), so a test that installs its own scene loader
    // has the components too. The log is captured without being printed, which is what
    // exceptions() reads.
    PickupScene() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }

    void load() {
        // The loader keeps a pointer to this object and runs again on a reload, so the object must
        // stay in place while the engine is in use.
        e.setSceneLoader([this](engine::Engine& eng) { build(eng.scene()); });
        e.loadFirstScene();
        e.frame(kFrame);
    }

    void build(engine::Scene& s) {
        auto& player = s.createObject("Player");
        player.addComponent<lanechase::InGameScriptCS>();
        player.addComponent<lanechase::PowerupsMainControllerCS>();
        player.addComponent<lanechase::MissionsControllerCS>();
        player.addComponent<lanechase::GlobalAchievementControllerCS>();
        s.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();
        s.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
        s.createObject("MenuGroup").addComponent<lanechase::MenuScriptCS>();
        auto& hud = s.createObject("HUDMainGroup");
        hud.createChild("HUDGroup").transform().setPosition({0, 1000, 0});
        auto& meter = hud.createChild("HUDPUMeter");
        // The odd x and z values let a test see that showing or hiding the meter changes its
        // height and nothing else. The bar's y and z scale below serve the same end.
        meter.transform().setLocalPosition({3, kMeterAuthoredY, 4});
        meter.createChild("HUD_PU_Meter_Bar_Parent").transform().setLocalScale({1, 0.5f, 2});
        probe<lanechase::PlayerFrontColliderScriptCS>(s, "PlayerFrontCollider");
        probe<lanechase::PlayerSidesColliderScriptCS>(s, "PlayerSidesCollider");
        for (int i = 0; i < floorCount; ++i) {
            auto& floor = s.createObject("PitFloor" + std::to_string(i));
            floor.setTag("floor");
            // The floors start switched off, so any that floorsOn() counts later were switched on
            // by the code under test.
            floor.addComponent<engine::BoxCollider>().setEnabled(false);
        }
    }

    // The collider and body are added before the probe script, so both are present by the time the
    // script exists.
    template <class Probe> static void probe(engine::Scene& s, std::string name) {
        auto& o = s.createObject(std::move(name));
        o.addComponent<engine::BoxCollider>();
        o.addComponent<engine::Rigidbody>();
        o.addComponent<Probe>();
    }

    engine::GameObject& player() { return *e.scene().find("Player"); }
    lanechase::InGameScriptCS& run() { return *player().getComponent<lanechase::InGameScriptCS>(); }
    lanechase::PowerupsMainControllerCS& powerups() {
        return *player().getComponent<lanechase::PowerupsMainControllerCS>();
    }
    engine::Transform& meter() { return e.scene().find("HUDMainGroup/HUDPUMeter")->transform(); }
    engine::Transform& bar() {
        return e.scene().find("HUDMainGroup/HUDPUMeter/HUD_PU_Meter_Bar_Parent")->transform();
    }
    engine::Collider& probeCollider(const char* name) {
        // Asks for the base collider type, which also finds the box colliders added in build().
        return *e.scene().find(name)->getComponent<engine::Collider>();
    }
    // Searches the scene by tag on each call, so a floor that has been destroyed drops out of the
    // list.
    std::vector<engine::GameObject*> floors() {
        std::vector<engine::GameObject*> out;
        e.scene().findAllWithTag("floor", out);
        return out;
    }
    int floorsOn() {
        int n = 0;
        for (engine::GameObject* f : floors()) n += f->getComponent<engine::Collider>()->enabled() ? 1 : 0;
        return n;
    }

    // The world unfrozen, as after the run is launched.
    void play() { run().bGamePaused = false; }
    void step(float seconds) {
        // Rounds to the nearest whole frame, so 0.05 s gives 3 frames and 0.25 s gives 15. Without
        // the half, a quotient just under 3 would be cut down to 2.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) e.frame(kFrame);
    }
    float now() { return e.time().time; }

    // A pickup of `kind` at `position`, with the visible children its template must have.
    lanechase::PowerupScriptCS& pickup(PowerUps kind, glm::vec3 position) {
        auto& o = e.scene().createObject("Pickup");
        o.transform().setPosition(position);
        if (kind == PowerUps::Currency) {
            o.createChild("Gold-Bar").addComponent<engine::MeshRenderer>();
            o.createChild("Shadow").addComponent<engine::MeshRenderer>();
        } else if (kind == PowerUps::Magnetism) {
            o.createChild("Center").addComponent<engine::MeshRenderer>();
        }
        auto& script = o.addComponent<lanechase::PowerupScriptCS>();
        script.powerupType = kind;
        script.frequency = 1;
        script.initPowerupScript();
        return script;
    }

    // Set-up faults reported by one class.
    int exceptions(const std::string& reporter) {
        const std::string head = "EXCEPTION: " + reporter;
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for a prefix. A line that mentions the class further on is not counted.
        for (const auto& line : e.log().captured()) n += line.rfind(head, 0) == 0 ? 1 : 0;
        return n;
    }
};

} // namespace pickups_test
