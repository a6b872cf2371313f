#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace lanechase {

class ControllerScriptCS;
class InGameScriptCS;
class MenuScriptCS;

// Records that the rider has fallen into a pit and drains the run's energy while the fall lasts.
// A pit is recognised by the runner: missing ground under it, or a "dig" hole met by the front probe.
// A fall ends the run once: the "dig" hole brings up the game over at once, a fall through missing
// ground when the rider is 100 units below the last ground it stood on.
class PitsMainControllerCS : public engine::Component {
    ENGINE_COMPONENT(PitsMainControllerCS)
public:
    engine::Transform* tPlayer = nullptr;
    bool bPitFallingStart = false;           // a pit fall is under way; never cleared during a run
    float fCurrentEnergyDepletionSpeed = 10; // declared rate, not read by the game
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    MenuScriptCS* hMenuScriptCS = nullptr; // 3D menu layer only
    float fPitFallGroundHeight = 0;        // height of the last ground under the rider when the fall began
    bool bPitGameOverShown = false;        // the fall has brought up the game over

    // How far below its last ground a falling rider is lost.
    static constexpr float kLostDepth = 100;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    // Starts a pit fall (again: restarts its time and speed values).
    void setPitValues();
    bool isFallingInPit() const { return bPitFallingStart; }
    // Brings up the game over for a pit fall, once per run: the 3D game-over menu, or with the
    // widget menu layer the run state's death menu.
    void bringUpGameOver();
};

} // namespace lanechase
