#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace lanechase {

class CsLightParameters;

// On a zone's trigger volume: when called through "OnTriggerCall" it fades the `lightON` group in
// and the `lightOFF` group out, each light by its authored intensity per second, so a fade takes
// about a second whatever the intensity.
class CsLightSwitch : public engine::Component {
    ENGINE_COMPONENT(CsLightSwitch)
public:
    std::vector<CsLightParameters*> lightOFF;
    std::vector<CsLightParameters*> lightON;

    void reflect(engine::Fields& f) override;
    void awake() override;

    void OnTriggerCall();

private:
    engine::Routine LightON();
    engine::Routine LightOFF();
};

} // namespace lanechase
