/*
 * Counts reported actions by type against a list of goals and carries the counts from one launch
 * to the next in the settings store. At start the list is loaded, the counters and completed goals
 * are restored from the store, and the finished text goes to the menu in use. From then on a
 * report adds to its type's counter, and the completion check marks the goals reached and stores
 * the new count. The goals and their store keys run in parallel by list position, while the
 * counters are indexed by type, so goals of one type share a counter.
 */
#include "game/progression/GlobalAchievementControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/progression/ProgressionList.h"
#include "game/run/InGameScriptCS.h"

namespace lanechase {

using engine::Access;

namespace {

// Gives null when the object is absent from the scene, so callers have to test the result before
// using it.
template <class T> T* componentOn(engine::Scene& s, std::string_view path) {
    engine::GameObject* o = s.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

void GlobalAchievementControllerCS::GlobalAchievementDetail::reflect(engine::Fields& f) {
    f("achievementDescription", achievementDescription);
    f("achievementCount", achievementCount);
    f("achievementType", achievementType);
    f("achievementComplete", achievementComplete);
}

void GlobalAchievementControllerCS::reflect(engine::Fields& f) {
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("iTotalAchievementsCount", iTotalAchievementsCount, Access::Private);
    f("achievements", achievements, Access::Private);
    f("achievementsProgress", achievementsProgress, Access::Private);
}

void GlobalAchievementControllerCS::start() {
    engine::SettingsStore& store = engine().store();
    // Types that no listed achievement uses are not touched by the loop below and stay at zero.
    achievementsProgress.fill(0);
    // Must come before the menu lookup, because customMenusInUse reads this pointer and answers
    // true while it is null.
    hInGameScriptCS = getComponent<InGameScriptCS>();
    if (customMenusInUse())
        hMenuScriptCS = componentOn<MenuScriptCS>(scene(), "MenuGroup");
    else
        hWidgetMenuScript = componentOn<WidgetMenuScript>(scene(), "UI Root (2D)");

    ProgressionList list = loadProgressionList(*this, "GlobalAchievementsList",
                                               engine::EnumNames<GlobalAchievementTypes>::entries);
    if (list.entries.empty()) {
        debugLog("No achievements found in file");
        // The list stays empty on this path, and that is what makes later reports and menu updates
        // return early.
        setEnabled(false);
        store.save();
        return;
    }
    iTotalAchievementsCount = static_cast<int>(list.entries.size());
    achievements.clear();
    achievements.reserve(list.entries.size());
    storeKeys.clear();
    storeKeys.reserve(list.entries.size());
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        ProgressionEntry& e = list.entries[i];
        GlobalAchievementDetail& a = achievements.emplace_back(GlobalAchievementDetail{
            std::move(e.description), e.count, static_cast<GlobalAchievementTypes>(e.type), false});
        // The key is the position in the list, counted from 0, so the first achievement uses
        // "GlobalAchievement_0". Reordering the list would hand a stored count to a different
        // achievement.
        const std::string& key = storeKeys.emplace_back("GlobalAchievement_" + std::to_string(i));
        int& counter = achievementsProgress[static_cast<std::size_t>(a.achievementType)];
        // The type's counter ends as the value of its last achievement in the list.
        if (store.hasKey(key)) {
            counter = store.getInt(key);
            // Completion has no stored flag of its own and is worked out again from the count: a
            // goal of 50 with 53 stored is complete, one with 48 is not.
            if (a.achievementCount <= counter) a.achievementComplete = true;
        } else {
            store.setInt(key, 0);
            counter = 0;
        }
    }
    updateMenuDescription();
    store.save();
}

bool GlobalAchievementControllerCS::customMenusInUse() const {
    return !hInGameScriptCS || hInGameScriptCS->isCustomMenuEnabled();
}

void GlobalAchievementControllerCS::incrementAchievementCount(GlobalAchievementTypes type, int iVal) {
    const int i = static_cast<int>(type);
    // Nothing counts without a list (it was empty, or the scene has not started yet).
    if (achievements.empty() || i < 0 || i >= kAchievementTypesCount) return;
    achievementsProgress[static_cast<std::size_t>(i)] += iVal;
    checkCompletion(type);
}

// Compares the type's counter with each unfinished goal of that type. The count is stored after
// the test, so the value that completes a goal is still written; later reports skip that goal and
// its stored value stays there. With a goal of 50 and a counter of 48, a report of 5 stores 53,
// which the next start reads as complete.
void GlobalAchievementControllerCS::checkCompletion(GlobalAchievementTypes achievementType) {
    const int t = static_cast<int>(achievementType);
    if (t < 0 || t >= kAchievementTypesCount) return;
    const int counter = achievementsProgress[static_cast<std::size_t>(t)];
    engine::SettingsStore& store = engine().store();
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        GlobalAchievementDetail& a = achievements[i];
        if (a.achievementType != achievementType || a.achievementComplete) continue;
        if (a.achievementCount <= counter) a.achievementComplete = true;
        store.setInt(storeKeys[i], counter);
    }
}

void GlobalAchievementControllerCS::updateMenuDescription() {
    if (achievements.empty()) return;
    sDescription.clear();
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        const GlobalAchievementDetail& a = achievements[i];
        sDescription += std::to_string(i + 1);
        sDescription += ". ";
        sDescription += a.achievementDescription;
        if (a.achievementComplete) {
            sDescription += " (Done) \n";
        } else {
            sDescription += " (";
            // This is the counter of the whole type, so two open Jump goals of 20 and 100 show
            // 12/20 and 12/100 together.
            sDescription += std::to_string(achievementsProgress[static_cast<std::size_t>(a.achievementType)]);
            sDescription += '/';
            sDescription += std::to_string(a.achievementCount);
            sDescription += ") \n";
        }
    }
    // The text goes to one menu system only, and a menu that start did not find is skipped.
    if (customMenusInUse() && hMenuScriptCS)
        hMenuScriptCS->updateAchievementsMenuDescription(sDescription);
    else if (!customMenusInUse() && hWidgetMenuScript)
        hWidgetMenuScript->updateAchievementsMenuDescription(sDescription);
}

} // namespace lanechase
