/*
 * Writes the run's score and currency into labels each physics tick and moves two notices in and
 * out of view. start looks up the collaborators, then fixedUpdate refreshes the numbers unless the
 * run is paused and starts the distance notice at a milestone. Both notices are routines that
 * advance one step per physics tick, each steered by its own state field; the distance notice is
 * started here, the mission notice by a caller. A lookup may come back null, which leaves that
 * part of the HUD idle.
 */
#include "game/interface/WidgetHUDScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWidget.h"
#include "game/interface/HUDDistanceScore.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lanechase {

namespace {

constexpr float kOutOfViewY = 1000.0f; // local height a notice waits at while hidden
constexpr float kDropBottom = 0.0f;    // local height the mission notice drops to
// Easing covers a fraction of the remaining gap each tick and so only approaches its target. The
// "reached" limits sit one unit short, or the state would hardly ever advance.
constexpr float kDropBottomReached = 1.0f;
constexpr float kDropTop = 100.0f; // and rises back to, out of view
constexpr float kDropTopReached = 99.0f;
constexpr float kDropInRate = 2.5f;  // interpolation factor per second of the drop
constexpr float kRiseOutRate = 4.5f; // and of the rise
constexpr glm::vec3 kNoticeFullScale{1.79f, 1.79f, 1.0f};
constexpr float kNoticeGrowRate = 2.5f;
// Kept below the full scale of 1.79 for the same reason. With a deltaTime of 0.02 each tick closes
// 5% of the gap, so growing from 0 passes 1.65 after about 50 ticks.
constexpr float kNoticeShownScale = 1.65f; // x scale at which the grown notice is hidden
// The routine is started and stopped under this one name, so both calls must use the same
// constant.
constexpr std::string_view kDistanceRoutine = "displayDistanceNotificaiton";
constexpr std::size_t kTextReserve = 32;
constexpr std::size_t kNoticeReserve = 128; // a mission notice: heading and description

// Accepts null so that a failed find can be passed straight in and simply yields a null component.
template <class T> T* componentOf(engine::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// Writes a whole number into the label without a fresh allocation once the text has room.
void showNumber(engine::UiLabel* label, long long value) {
    if (!label) return;
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    // The digits have no terminator, hence the copy by pointer range.
    std::array<char, 24> digits{};
    const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    label->text.assign(digits.data(), r.ptr);
}

// A widget's place in its parent is its widget position (the layout puts the transform there each
// frame); an object without a widget keeps it in its transform.
glm::vec3 localPositionOf(const engine::GameObject& o) {
    const glm::vec3 p = o.transform().localPosition();
    if (const auto* w = o.getComponent<engine::UiWidget>()) return {w->position.x, w->position.y, p.z};
    return p;
}

// Must mirror localPositionOf: for a widget only x and y are stored and z is ignored, because a
// position written to the transform would be replaced by the next layout.
void setLocalPositionOf(engine::GameObject& o, const glm::vec3& p) {
    if (auto* w = o.getComponent<engine::UiWidget>())
        w->position = {p.x, p.y};
    else
        o.transform().setLocalPosition(p);
}

// t is not clamped, so a value above 1 would overshoot b. For example, from 100 towards 0 with dt
// 0.02 and rate 2.5, t is 0.05 and the result is 95.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

void WidgetHUDScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hGlobalAchievementControllerCS", hGlobalAchievementControllerCS, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("uilScoreText", uilScoreText, Access::Private);
    f("uilCurrencyText", uilCurrencyText, Access::Private);
    f("fPreviousDistance", fPreviousDistance, Access::Private);
    f("fCurrentDistance", fCurrentDistance, Access::Private);
    f("fCurrentTime", fCurrentTime, Access::Private);
    f("fPreviousTime", fPreviousTime, Access::Private);
    f("fDistanceNotification", fDistanceNotification, Access::Private);
    f("iDistanceNotifState", iDistanceNotifState, Access::Private);
    f("goDistanceNotification", goDistanceNotification, Access::Private);
    f("distanceNotifDefaultPosition", distanceNotifDefaultPosition, Access::Private);
    f("uilDistanceNotif", uilDistanceNotif, Access::Private);
    f("tMissionDropDown", tMissionDropDown, Access::Private);
    f("uilMissionDescription", uilMissionDescription, Access::Private);
    f("missionDropDownState", missionDropDownState, Access::Private);
}

void WidgetHUDScript::start() {
    findCollaborators();
    if (goDistanceNotification) {
        // The authored position has to be saved before the notice is moved away; in the other
        // order it would be remembered at y 1000 and never come back into view.
        distanceNotifDefaultPosition = localPositionOf(*goDistanceNotification);
        setLocalPositionOf(*goDistanceNotification,
                           {distanceNotifDefaultPosition.x, kOutOfViewY, distanceNotifDefaultPosition.z});
    }
    fPreviousDistance = fCurrentDistance = fCurrentTime = fPreviousTime = 0;
    // These labels show plain numbers of at most 20 characters, so 32 leaves room and the per-tick
    // writes need no new allocation.
    for (engine::UiLabel* label : {uilScoreText, uilCurrencyText, uilDistanceNotif})
        if (label) label->text.reserve(kTextReserve);
    // The label hands its text to the TextMesh beside it, so both keep room for a notice.
    if (uilMissionDescription) {
        uilMissionDescription->text.reserve(kNoticeReserve);
        if (auto* tm = uilMissionDescription->getComponent<engine::TextMesh>())
            tm->text.reserve(kNoticeReserve);
    }
}

void WidgetHUDScript::findCollaborators() {
    // A scene without one of these (a test rig, a partial scene) runs without that part of the HUD.
    engine::Scene& s = scene();
    engine::GameObject* player = s.find("Player");
    hInGameScriptCS = componentOf<InGameScriptCS>(player);
    hControllerScriptCS = componentOf<ControllerScriptCS>(player);
    hMissionsControllerCS = componentOf<MissionsControllerCS>(player);
    hGlobalAchievementControllerCS = componentOf<GlobalAchievementControllerCS>(player);
    hPowerupsMainControllerCS = componentOf<PowerupsMainControllerCS>(player);
    const engine::GameObject& self = gameObject();
    // These paths are relative to this object, while the distance notice below is found by its
    // full scene path. If the HUD object moved in the hierarchy, its labels would still be found
    // but that notice would not.
    uilScoreText = componentOf<engine::UiLabel>(self.findChild("ScoreGroup/Text_Score"));
    uilCurrencyText = componentOf<engine::UiLabel>(self.findChild("CurrencyGroup/Text_Currency"));
    uilDistanceNotif = componentOf<engine::UiLabel>(self.findChild("DistanceNotifier/Text_Distance"));
    tMissionDropDown = self.findChild("MissionNotifier");
    uilMissionDescription =
        componentOf<engine::UiLabel>(self.findChild("MissionNotifier/Text_MissionDescription"));
    goDistanceNotification = s.find("UI Root (2D)/Camera/Anchor/HUDGroup/DistanceNotifier");
}

void WidgetHUDScript::fixedUpdate() {
    // Without the run state nothing on the HUD updates at all. The pause check covers scoring and
    // the start of a notice; a notice routine that is already running does not consult it.
    if (!hInGameScriptCS || hInGameScriptCS->isGamePaused()) return;
    UpdateHUDStats();
    // The milestone test uses the distance left by the update just above. Starting the routine
    // runs its first step, which sets the state to 1, so later ticks cannot start a second notice
    // until the first has gone back to 0.
    if (iDistanceNotifState == 0 && isDistanceMilestone(fCurrentDistance, fDistanceNotification))
        startRoutine(displayDistanceNotificaiton(), kDistanceRoutine);
}

void WidgetHUDScript::UpdateHUDStats() {
    const float mileage = hControllerScriptCS ? hControllerScriptCS->getCurrentMileage() : 0.0f;
    // The distance step comes before the labels are written, so points it adds to the level score
    // show in the same tick. A missing runner counts as mileage 0.
    advanceDistanceScore({fPreviousDistance, fCurrentDistance, fCurrentTime, fPreviousTime}, mileage,
                         engine().time().time,
                         {hInGameScriptCS, hMissionsControllerCS, hGlobalAchievementControllerCS});
    if (hPowerupsMainControllerCS) showNumber(uilCurrencyText, hPowerupsMainControllerCS->getCurrencyUnits());
    showNumber(uilScoreText, hInGameScriptCS ? hInGameScriptCS->getLevelScore() : 0);
}

// Two of these running at once share the text, the state and the notice, and both move it each
// tick, so it travels faster. Whichever leaves the loop first sets -1, which also ends the other
// at its next check.
engine::Routine WidgetHUDScript::displayMissionDescriptionDropDown(std::string_view description) {
    missionDropDownState = 0;
    if (uilMissionDescription) uilMissionDescription->text.assign(description);
    // Another drop-down may have finished the shared state meanwhile; any state but 0 and 1 ends.
    while (missionDropDownState == 0 || missionDropDownState == 1) {
        if (tMissionDropDown) {
            glm::vec3 p = localPositionOf(*tMissionDropDown);
            const float dt = engine().time().deltaTime;
            // With a deltaTime of 0.02, a drop from 100 takes about 90 ticks to get to 1, and the
            // faster rise about 49 more to pass 99. A notice already at or below 1 turns round on
            // its first tick.
            if (missionDropDownState == 0) {
                p.y = lerp(p.y, kDropBottom, dt * kDropInRate);
                if (p.y <= kDropBottomReached) missionDropDownState = 1;
            } else {
                p.y = lerp(p.y, kDropTop, dt * kRiseOutRate);
                if (p.y >= kDropTopReached) missionDropDownState = 2;
            }
            setLocalPositionOf(*tMissionDropDown, p);
        } else {
            // With no notice object there is nothing to animate, so the state is finished at once
            // and the loop ends after one tick.
            missionDropDownState = 2;
        }
        co_await engine::WaitForFixedUpdate{};
    }
    missionDropDownState = -1;
}

// Each pass handles one state and then waits a tick: place and shrink to nothing, grow, hide,
// reset. The state returns to 0 only in the last step, which is what lets fixedUpdate start the
// next notice.
engine::Routine WidgetHUDScript::displayDistanceNotificaiton() {
    for (;;) {
        if (iDistanceNotifState == 0) {
            if (goDistanceNotification)
                setLocalPositionOf(*goDistanceNotification, distanceNotifDefaultPosition);
            // The distance is rounded to a whole number, so a milestone noticed at 500.4 reads
            // 500. The text stays fixed while the notice grows, even though the distance goes on
            // rising.
            showNumber(uilDistanceNotif, static_cast<long long>(std::nearbyint(fCurrentDistance)));
            if (goDistanceNotification) goDistanceNotification->transform().setLocalScale(glm::vec3{0});
            iDistanceNotifState = 1;
        } else if (iDistanceNotifState == 1) {
            if (!goDistanceNotification) {
                iDistanceNotifState = 2;
            } else {
                engine::Transform& t = goDistanceNotification->transform();
                const float k = engine().time().deltaTime * kNoticeGrowRate;
                const glm::vec3 s = t.localScale();
                t.setLocalScale(s + (kNoticeFullScale - s) * k);
                if (t.localScale().x >= kNoticeShownScale) iDistanceNotifState = 2;
            }
        } else if (iDistanceNotifState == 2) {
            if (goDistanceNotification)
                setLocalPositionOf(*goDistanceNotification, {distanceNotifDefaultPosition.x, kOutOfViewY,
                                                             distanceNotifDefaultPosition.z});
            iDistanceNotifState = 3;
        } else {
            iDistanceNotifState = 0;
            // Ends this routine and any other started under the same name.
            stopRoutine(kDistanceRoutine);
            co_return;
        }
        co_await engine::WaitForFixedUpdate{};
    }
}

} // namespace lanechase
