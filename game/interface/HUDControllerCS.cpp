/*
 * Does its regular work on the physics tick: unless the game is paused, fixedUpdate has
 * UpdateHUDStats advance the score and rewrite the coin and score texts, then checks whether the
 * distance calls for a notice. The two notices are routines that move one step a physics tick and
 * keep their progress in fields of the component, so state outlives a single step and is shared by
 * routines of the same kind. The pointers are looked up once, in start, and are tested for null
 * wherever they are used.
 */
#include "game/interface/HUDControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/interface/HUDDistanceScore.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <array>
#include <charconv>
#include <cmath>
#include <glm/glm.hpp>
#include <string_view>

namespace lanechase {

namespace {

constexpr float kBackgroundDepth = 0.45f; // z scale of the score and coin backgrounds at start
constexpr float kDigitWidening = 0.4f;    // added to a background's z scale for each new digit
constexpr float kDropBottom = -1.0f;      // world height the mission notice drops to
// The interpolation covers a fraction of the remaining gap each tick and only creeps up on its
// target, so the drop counts as finished 0.1 short of it.
constexpr float kDropBottomReached = -0.9f;
constexpr float kDropTop = 23.0f; // and rises back to, out of view
constexpr float kDropTopReached = 22.0f;
constexpr float kDropInRate = 2.5f;  // interpolation factor per second of the drop
constexpr float kRiseOutRate = 4.5f; // and of the rise
constexpr glm::vec3 kNoticeFullScale{1.79f, 1.79f, 1.0f};
constexpr float kNoticeGrowRate = 2.5f;
// Must stay below the full x scale of 1.79, which the growth approaches without reaching in
// practice; otherwise the notice would stay on screen.
constexpr float kNoticeShownScale = 1.65f; // x scale at which the grown notice is hidden
constexpr std::string_view kDistanceRoutine = "displayDistanceNotificaiton";
constexpr std::size_t kTextReserve = 32;
constexpr std::size_t kNoticeReserve = 128; // a mission notice: heading and description

template <class T> T* componentOf(engine::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// Writes a whole number into the text without a fresh allocation once the text has room.
void showNumber(engine::TextMesh* tm, long long value) {
    if (!tm) return;
    std::array<char, 24> digits{};
    // A long long takes at most 20 characters with its sign, so 24 are enough. to_chars writes no
    // terminating zero, which is why the text's end is taken from r.ptr.
    const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    tm->text.assign(digits.data(), r.ptr);
}

void reserveText(engine::TextMesh* tm) {
    if (tm) tm->text.reserve(kTextReserve);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

// A field added to the class reaches f only if it is listed here too; progress such as the clock,
// the divisors and the notice states is listed beside the pointers.
void HUDControllerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hGlobalAchievementControllerCS", hGlobalAchievementControllerCS, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("tmHUDCurrencyText", tmHUDCurrencyText, Access::Private);
    f("tmHUDScoreText", tmHUDScoreText, Access::Private);
    f("tHUDScoreContainerMid", tHUDScoreContainerMid, Access::Private);
    f("tHUDCurrencyContainerMid", tHUDCurrencyContainerMid, Access::Private);
    f("fPreviousDistance", fPreviousDistance, Access::Private);
    f("fCurrentDistance", fCurrentDistance, Access::Private);
    f("fCurrentTime", fCurrentTime, Access::Private);
    f("fPreviousTime", fPreviousTime, Access::Private);
    f("fDistanceNotification", fDistanceNotification, Access::Private);
    f("iDistanceNotifState", iDistanceNotifState, Access::Private);
    f("tDistanceNotification", tDistanceNotification, Access::Private);
    f("tmDistanceNotif", tmDistanceNotif, Access::Private);
    f("iDivisorScore", iDivisorScore, Access::Private);
    f("iDivisorCurrency", iDivisorCurrency, Access::Private);
    f("tMissionDropDown", tMissionDropDown, Access::Private);
    f("missionDescription", missionDescription, Access::Private);
    f("missionDropDownState", missionDropDownState, Access::Private);
}

void HUDControllerCS::start() {
    findCollaborators();
    for (engine::GameObject* background : {tHUDScoreContainerMid, tHUDCurrencyContainerMid}) {
        if (!background) continue;
        const glm::vec3 s = background->transform().localScale();
        // The depth and the divisors of 10 set below belong together: both describe a number with
        // one digit.
        background->transform().setLocalScale({s.x, s.y, kBackgroundDepth});
    }
    if (tDistanceNotification) tDistanceNotification->setActive(false);
    fPreviousDistance = fCurrentDistance = fCurrentTime = fPreviousTime = 0;
    iDivisorScore = iDivisorCurrency = 10;
    for (engine::TextMesh* tm : {tmHUDCurrencyText, tmHUDScoreText, tmDistanceNotif}) reserveText(tm);
    if (missionDescription) missionDescription->text.reserve(kNoticeReserve);
}

void HUDControllerCS::findCollaborators() {
    // A scene without one of these (a test rig, a partial scene) runs without that part of the HUD.
    engine::Scene& s = scene();
    engine::GameObject* player = s.find("Player");
    hInGameScriptCS = componentOf<InGameScriptCS>(player);
    hControllerScriptCS = componentOf<ControllerScriptCS>(player);
    hMissionsControllerCS = componentOf<MissionsControllerCS>(player);
    hGlobalAchievementControllerCS = componentOf<GlobalAchievementControllerCS>(player);
    hPowerupsMainControllerCS = componentOf<PowerupsMainControllerCS>(player);
    // Looked up below this object, whereas the texts and backgrounds are found by their full path
    // in the scene.
    tMissionDropDown = gameObject().findChild("HUDGroup/MissionNotifier");
    missionDescription =
        tMissionDropDown
            ? componentOf<engine::TextMesh>(tMissionDropDown->findChild("Text_MissionDescription"))
            : nullptr;
    tmHUDCurrencyText =
        componentOf<engine::TextMesh>(s.find("HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_Text"));
    tmHUDScoreText =
        componentOf<engine::TextMesh>(s.find("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text"));
    tHUDScoreContainerMid = s.find("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_BG");
    tHUDCurrencyContainerMid = s.find("HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_BG");
    tmDistanceNotif =
        componentOf<engine::TextMesh>(s.find("HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance"));
    tDistanceNotification = s.find("HUDMainGroup/HUDGroup/DistanceNotifier");
}

void HUDControllerCS::fixedUpdate() {
    if (!hInGameScriptCS || hInGameScriptCS->isGamePaused()) return;
    UpdateHUDStats();
    // The state leaves 0 as soon as the routine first runs, so the following ticks cannot start a
    // second notice while the distance still rounds to the same milestone. A distance of 499.7
    // already counts as 500.
    if (iDistanceNotifState == 0 && isDistanceMilestone(fCurrentDistance, fDistanceNotification))
        startRoutine(displayDistanceNotificaiton(), kDistanceRoutine);
}

void HUDControllerCS::UpdateHUDStats() {
    const float mileage = hControllerScriptCS ? hControllerScriptCS->getCurrentMileage() : 0.0f;
    // The braces are filled by position, and the four clock values share one type, so swapping two
    // of them would still compile.
    advanceDistanceScore({fPreviousDistance, fCurrentDistance, fCurrentTime, fPreviousTime}, mileage,
                         engine().time().time,
                         {hInGameScriptCS, hMissionsControllerCS, hGlobalAchievementControllerCS});
    if (hPowerupsMainControllerCS)
        showNumber(tmHUDCurrencyText, hPowerupsMainControllerCS->getCurrencyUnits());
    // Read after the distance has been scored, so the text includes points added in this same
    // tick.
    const int score = hInGameScriptCS ? hInGameScriptCS->getLevelScore() : 0;
    showNumber(tmHUDScoreText, score);
    // The value kept under "distance" is the score in points, not the mileage.
    engine().store().setInt("distance", score);
}

engine::Routine HUDControllerCS::displayMissionDescriptionDropDown(std::string_view description) {
    missionDropDownState = 0;
    if (missionDescription) missionDescription->text.assign(description);
    // Another drop-down may have finished the shared state meanwhile; any state but 0 and 1 ends.
    while (missionDropDownState == 0 || missionDropDownState == 1) {
        if (tMissionDropDown) {
            engine::Transform& t = tMissionDropDown->transform();
            glm::vec3 p = t.position();
            const float dt = engine().time().deltaTime;
            if (missionDropDownState == 0) {
                // With a tick of 0.02 s the factor is 0.05, so a notice at 23 moves 1.2 of the 24
                // units down to 21.8, and by less on each later tick.
                p.y = lerp(p.y, kDropBottom, dt * kDropInRate);
                if (p.y <= kDropBottomReached) missionDropDownState = 1;
            } else if (missionDropDownState == 1) {
                p.y = lerp(p.y, kDropTop, dt * kRiseOutRate);
                if (p.y >= kDropTopReached) missionDropDownState = 2;
            }
            t.setPosition(p);
        } else {
            // With no notice object there is nothing to move, so the routine finishes after one
            // tick instead of waiting for a height that never comes.
            missionDropDownState = 2;
        }
        co_await engine::WaitForFixedUpdate{};
    }
    missionDropDownState = -1;
}

engine::Routine HUDControllerCS::displayDistanceNotificaiton() {
    for (;;) {
        if (iDistanceNotifState == 0) {
            if (tDistanceNotification) tDistanceNotification->setActive(true);
            // Rounds the same way as the milestone check, so 499.7 is shown as 500.
            showNumber(tmDistanceNotif, static_cast<long long>(std::nearbyint(fCurrentDistance)));
            // The previous notice ended at a scale of about 1.65; without this reset the next one
            // would be hidden after its first growing step.
            if (tDistanceNotification) tDistanceNotification->transform().setLocalScale(glm::vec3{0});
            iDistanceNotifState = 1;
        } else if (iDistanceNotifState == 1) {
            if (!tDistanceNotification) {
                iDistanceNotifState = 2;
            } else {
                engine::Transform& t = tDistanceNotification->transform();
                const float k = engine().time().deltaTime * kNoticeGrowRate;
                const glm::vec3 s = t.localScale();
                // At 0.02 s a tick the first step gives 1.79 * 0.05 = 0.0895, and x passes 1.65 on
                // the 50th, about a second after the start.
                t.setLocalScale(s + (kNoticeFullScale - s) * k);
                if (t.localScale().x >= kNoticeShownScale) iDistanceNotifState = 2;
            }
        } else if (iDistanceNotifState == 2) {
            if (tDistanceNotification) tDistanceNotification->setActive(false);
            iDistanceNotifState = 3;
        } else {
            // Reset before the stop, since a state left at 3 would keep fixedUpdate from starting
            // another notice.
            iDistanceNotifState = 0;
            // Ends this routine and any other started under the same name.
            stopRoutine(kDistanceRoutine);
            co_return;
        }
        co_await engine::WaitForFixedUpdate{};
    }
}

void HUDControllerCS::resizeDigitContainer() {
    const int score = hInGameScriptCS ? hInGameScriptCS->getLevelScore() : 0;
    // The divisor is the smallest number with one more digit than the background allows for: 9 /
    // 10 is 0, while 10 / 10 is 1 and widens it. One call adds one digit at most, so a score of
    // 250 needs two calls, taking the depth from 0.45 to 0.85 and then 1.25; a third finds 250 /
    // 1000 = 0.
    if (tHUDScoreContainerMid && score / iDivisorScore > 0) {
        engine::Transform& t = tHUDScoreContainerMid->transform();
        const glm::vec3 s = t.localScale();
        t.setLocalScale({s.x, s.y, s.z + kDigitWidening});
        iDivisorScore *= 10;
    }
    const int coins = hPowerupsMainControllerCS ? hPowerupsMainControllerCS->getCurrencyUnits() : 0;
    // Coins have their own divisor, so the two backgrounds widen independently. Without the
    // powerups controller the count is 0 and the width stays.
    if (tHUDCurrencyContainerMid && coins / iDivisorCurrency > 0) {
        engine::Transform& t = tHUDCurrencyContainerMid->transform();
        const glm::vec3 s = t.localScale();
        t.setLocalScale({s.x, s.y, s.z + kDigitWidening});
        iDivisorCurrency *= 10;
    }
}

} // namespace lanechase
