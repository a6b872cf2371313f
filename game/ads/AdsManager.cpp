#include "game/ads/AdsManager.h"

namespace lanechase {

void AdsManager::reflect(engine::Fields& f) {
    f("_doubledReward", _doubledReward);
}

void AdsManager::awake() {
    _instance = this;
    _doubledReward = false;
}

void AdsManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

} // namespace lanechase
