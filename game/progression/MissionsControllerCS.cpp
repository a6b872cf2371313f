/*
 * Runs a small set of mission slots over a longer list of missions. At start the list is loaded,
 * then each slot is restored from the settings store or given the next mission of the rotation. A
 * report adds to its type's counter and then checks the slots; a slot whose mission is reached
 * shows a notice, takes the next mission and stores its new index. Slots hold indexes into the
 * mission list, and counters belong to types rather than slots, so finishing one mission can
 * change the progress of another. The menu text is rebuilt after each check.
 */
#include "game/progression/MissionsControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/interface/HUDControllerCS.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetHUDScript.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/progression/ProgressionList.h"
#include "game/run/InGameScriptCS.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace lanechase {

using engine::Access;

namespace {

constexpr const char* kNextMissionKey = "NextMissionIndex";
constexpr std::string_view kNoticeHeading = "DONE!\n"; // above a completed mission's description

template <class T> T* componentOn(engine::Scene& s, std::string_view path) {
    engine::GameObject* o = s.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

// Formats on the stack, without a temporary string. The 16 characters are enough for a 32-bit int,
// which needs at most 11 ("-2147483648"), so the error code is not looked at.
void appendNumber(std::string& out, int value) {
    std::array<char, 16> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

} // namespace

void MissionsControllerCS::MissionDetail::reflect(engine::Fields& f) {
    f("missionDescription", missionDescription);
    f("missionCount", missionCount);
    f("missionType", missionType);
}

void MissionsControllerCS::reflect(engine::Fields& f) {
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hHUDControllerCS", hHUDControllerCS, Access::Private);
    f("hWidgetHUDScript", hWidgetHUDScript, Access::Private);
    f("missions", missions, Access::Private);
    f("iActiveMissionCount", iActiveMissionCount, Access::Private);
    f("iActiveMissions", iActiveMissions, Access::Private);
    f("iNextMission", iNextMission, Access::Private);
    f("iTotalMissionCount", iTotalMissionCount, Access::Private);
    f("missionsProgress", missionsProgress, Access::Private);
}

void MissionsControllerCS::start() {
    engine::SettingsStore& store = engine().store();
    iActiveMissionCount = 3;
    missionsProgress.fill(0);
    if (store.hasKey(kNextMissionKey)) {
        // Only read here; its range can be checked only once the length of the list is known,
        // further down.
        iNextMission = store.getInt(kNextMissionKey);
    } else {
        iNextMission = 0;
        store.setInt(kNextMissionKey, 0);
    }

    // Has to be set before customMenusInUse is asked, since that decides which menu and HUD are
    // looked up.
    hInGameScriptCS = getComponent<InGameScriptCS>();
    if (customMenusInUse()) {
        hMenuScriptCS = componentOn<MenuScriptCS>(scene(), "MenuGroup");
        hHUDControllerCS = componentOn<HUDControllerCS>(scene(), "HUDMainGroup");
    } else {
        hWidgetMenuScript = componentOn<WidgetMenuScript>(scene(), "UI Root (2D)");
        // The widget HUD is reached through the widget menu, so without that menu there is no HUD
        // for notices either.
        if (hWidgetMenuScript) hWidgetHUDScript = hWidgetMenuScript->getWidgetHUDScriptReference();
    }

    ProgressionList list =
        loadProgressionList(*this, "MissionsList", engine::EnumNames<MissionTypes>::entries);
    if (list.entries.empty()) {
        debugLog("No missions found in file");
        setEnabled(false);
        store.save();
        return;
    }
    missions.clear();
    missions.reserve(list.entries.size());
    std::size_t textSize = 0;
    for (ProgressionEntry& e : list.entries) {
        // The length is taken before the next line moves the description out of the entry.
        textSize = std::max(textSize, e.description.size());
        missions.push_back({std::move(e.description), e.count, static_cast<MissionTypes>(e.type)});
    }
    iTotalMissionCount = static_cast<int>(missions.size());
    // A shorter list in a newer version may leave the stored rotation past its end.
    if (iNextMission < 0 || iNextMission >= iTotalMissionCount) {
        iNextMission = 0;
        store.setInt(kNextMissionKey, 0);
    }

    iActiveMissions.assign(static_cast<std::size_t>(iActiveMissionCount), 0);
    slotKeys.clear();
    for (int n = 0; n < iActiveMissionCount; ++n) {
        slotKeys.push_back("ActiveMission_" + std::to_string(n));
        const std::string& key = slotKeys.back();
        // The -1 lets a missing key and an index outside the list take the same path: with 5
        // missions, a stored 7 is replaced just like no value at all.
        const int stored = store.hasKey(key) ? store.getInt(key) : -1;
        if (stored >= 0 && stored < iTotalMissionCount) {
            iActiveMissions[static_cast<std::size_t>(n)] = stored;
        } else {
            // On a first start with ten missions the three slots receive 0, 1 and 2, and the
            // rotation is left at 3. The rotation index must already be within the list, as it is
            // returned unchecked.
            iActiveMissions[static_cast<std::size_t>(n)] = getNextMission();
            store.setInt(key, iActiveMissions[static_cast<std::size_t>(n)]);
        }
    }
    // The longest text: every slot with the longest description and the widest numbers.
    sDescription.reserve(static_cast<std::size_t>(iActiveMissionCount) * (textSize + 40));
    sNotice.reserve(kNoticeHeading.size() + textSize);
    updateMenuDescriptions();
    store.save();
}

bool MissionsControllerCS::customMenusInUse() const {
    return !hInGameScriptCS || hInGameScriptCS->isCustomMenuEnabled();
}

// Goes from slot to list index to mission without checking either step, so callers first make sure
// that the list is loaded and the slot is in range.
const MissionsControllerCS::MissionDetail& MissionsControllerCS::slotMission(int slot) const {
    return missions[static_cast<std::size_t>(iActiveMissions[static_cast<std::size_t>(slot)])];
}

void MissionsControllerCS::incrementMissionCount(MissionTypes type, int iVal) {
    const int i = static_cast<int>(type);
    // Nothing counts without a list (it was empty, or the scene has not started yet).
    if (missions.empty() || i < 0 || i >= kMissionTypesCount) return;
    missionsProgress[static_cast<std::size_t>(i)] += iVal;
    checkCompletion();
}

// Tests the slots in order against the shared counters. A completed slot zeroes the counter of its
// new mission's type, and the slots after it are tested against that new value. If slot 0
// completes and receives a Jump mission, a Jump mission in slot 1 is compared with 0.
void MissionsControllerCS::checkCompletion() {
    if (missions.empty()) return;
    for (int n = 0; n < iActiveMissionCount; ++n) {
        const MissionDetail& m = slotMission(n);
        if (missionsProgress[static_cast<std::size_t>(m.missionType)] >= m.missionCount)
            markMissionComplete(n);
    }
    // Needed even when no mission was completed, because the counts shown in the text have
    // changed.
    updateMenuDescriptions();
}

void MissionsControllerCS::markMissionComplete(int missionIndex) {
    if (missions.empty() || missionIndex < 0 || missionIndex >= iActiveMissionCount) return;
    const std::size_t slot = static_cast<std::size_t>(missionIndex);
    // The notice is put together before the slot is overwritten, as slotMission would afterwards
    // return the new mission.
    sNotice.assign(kNoticeHeading);
    sNotice += slotMission(missionIndex).missionDescription;
    if (customMenusInUse() && hHUDControllerCS)
        startRoutine(hHUDControllerCS->displayMissionDescriptionDropDown(sNotice));
    else if (!customMenusInUse() && hWidgetHUDScript)
        startRoutine(hWidgetHUDScript->displayMissionDescriptionDropDown(sNotice));
    iActiveMissions[slot] = getNextMission();
    // The new mission's type starts again, for every slot that shares it.
    missionsProgress[static_cast<std::size_t>(slotMission(missionIndex).missionType)] = 0;
    engine().store().setInt(slotKeys[slot], iActiveMissions[slot]);
    updateMenuDescriptions();
}

// Returns the current rotation index and moves the stored one on, back to 0 after the last
// mission: with 5 missions, index 4 is returned and 0 is stored. It does not look at what the
// other slots hold, so a list of two fills three empty slots with 0, 1 and 0.
int MissionsControllerCS::getNextMission() {
    const int r = iNextMission;
    iNextMission = r + 1 >= iTotalMissionCount ? 0 : r + 1;
    engine::SettingsStore& store = engine().store();
    store.setInt(kNextMissionKey, iNextMission);
    store.save();
    return r;
}

// Writes one block per slot, such as "1. Jump ten times", then " (4/10)" on the next line and an
// empty line. Clearing the string keeps its reserved memory for the next report.
void MissionsControllerCS::updateMenuDescriptions() {
    if (missions.empty()) return;
    sDescription.clear();
    for (int n = 0; n < iActiveMissionCount; ++n) {
        const MissionDetail& m = slotMission(n);
        appendNumber(sDescription, n + 1);
        sDescription += ". ";
        sDescription += m.missionDescription;
        sDescription += "\n (";
        appendNumber(sDescription, missionsProgress[static_cast<std::size_t>(m.missionType)]);
        sDescription += '/';
        appendNumber(sDescription, m.missionCount);
        sDescription += ")\n\n";
    }
    if (customMenusInUse() && hMenuScriptCS) {
        // The pause menu and the missions menu show the same text, so both are updated together.
        hMenuScriptCS->updatePauseMenuMissions(sDescription);
        hMenuScriptCS->updateMissionsMenuMissions(sDescription);
    } else if (!customMenusInUse() && hWidgetMenuScript) {
        hWidgetMenuScript->updatePauseMenuMissions(sDescription);
        hWidgetMenuScript->updateMissionsMenuMissions(sDescription);
    }
}

} // namespace lanechase
