#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// Banners, interstitials and rewarded videos; the rest of its behaviour comes with the advertising.
class AdsManager : public engine::Component {
    ENGINE_COMPONENT(AdsManager)
public:
    // The ad manager of the loaded scene; set in its first creation step.
    static inline AdsManager* _instance = nullptr;
    bool _doubledReward = false; // a double-coins video has been watched to the end

    void reflect(engine::Fields& f) override;
    void awake() override;
    void onDestroy() override;

    void ShowVideoRewardedvideo() {}
    void ShowInterstitial() {}
};

} // namespace lanechase
