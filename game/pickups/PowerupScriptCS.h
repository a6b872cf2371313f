#pragma once
#include "engine/core/Component.h"
#include "game/pickups/PowerupsMainControllerCS.h"

#include <glm/vec3.hpp>

namespace lanechase {

class InGameScriptCS;

// A coin or power-up on the track. It is collected by distance, not by contact: once the rider is
// close enough (a coin from farther away while Magnetism runs) it reports the collection, flies
// to the rider shrinking and hides. One the rider passed without collecting hides once it is far
// enough behind. Power-ups spin while they wait; coins do not.
class PowerupScriptCS : public engine::Component {
    ENGINE_COMPONENT(PowerupScriptCS)
public:
    PowerupsMainControllerCS::PowerUps powerupType = PowerupsMainControllerCS::PowerUps::Currency;
    int frequency = 0; // selection weight read by the element generator; also sizes its pool
    engine::Transform* tPlayer = nullptr;
    int PUState = 0;     // 0 waiting to be collected, 1 collected
    float StartTime = 0; // game time of the collection
    InGameScriptCS* hInGameScriptCS = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    glm::vec3 v3StartPosition{0};
    bool bDestroyWhenFarFlag = false; // armed once the rider has come within 200 units
    glm::vec3 v3DistanceVector{0};    // own position minus the rider's, while waiting
    float fCatchRadius = 200;         // compared with the squared distance
    glm::vec3 v3CurrencyLerpPosition{0};

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    // Back to waiting and shown; called by the element generator each time it places this instance.
    void initPowerupScript();
    // Magnetism shows "Center", a coin "Gold-Bar" and "Shadow"; a Ghost has nothing to switch.
    void toggleMeshRenderer(bool bState);

private:
    void waitForRider(float dt);
    void flyToRider(float t);
    bool isCoin() const { return powerupType == PowerupsMainControllerCS::PowerUps::Currency; }
};

} // namespace lanechase
