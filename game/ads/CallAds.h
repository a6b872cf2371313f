#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// Scene controls bind to these to reach the ad manager (defined as methods for sendMessage too).
class CallAds : public engine::Component {
    ENGINE_COMPONENT(CallAds)
public:
    void awake() override;

    void ShowIntestetial();
    void ShowBaner();
    void HideBaner();
    void Showvideo();
};

} // namespace lanechase
