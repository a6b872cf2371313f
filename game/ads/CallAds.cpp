/*
 * Passes parameterless calls on to the current AdsManager. _instance is looked up at each call, so
 * nothing is cached across scenes and a call without a manager does nothing.
 */
#include "game/ads/CallAds.h"
#include "game/ads/AdsManager.h"

namespace lanechase {

void CallAds::awake() {
    // Senders must use these exact spellings.
    defineMethod("ShowIntestetial", [this] { ShowIntestetial(); });
    defineMethod("ShowBaner", [this] { ShowBaner(); });
    defineMethod("HideBaner", [this] { HideBaner(); });
    defineMethod("Showvideo", [this] { Showvideo(); });
}

void CallAds::ShowIntestetial() {
    if (AdsManager::_instance) AdsManager::_instance->ShowInterstitial();
}

void CallAds::ShowBaner() {
    if (AdsManager::_instance) AdsManager::_instance->ShowBanner();
}

void CallAds::HideBaner() {
    if (AdsManager::_instance) AdsManager::_instance->HideBanner();
}

void CallAds::Showvideo() {
    if (AdsManager::_instance) AdsManager::_instance->ShowvideoAds();
}

} // namespace lanechase
