/*
 * Tests the heads-up display in a small scene, on two screen shapes and in a full run of the game
 * as a separate process. HudRig instantiates the HUD from its template next to the run, pickup,
 * mission and achievement components, launches a run, and lets a test set the distance by hand
 * because the runner is disabled. Frames then carry that distance into the score, the stored
 * preference, the progress counts and the on-screen texts, which the tests read back, partly
 * through reflected private fields. Two notices, for distance and for missions, are followed
 * through their state numbers. The last test watches the same values in the game's own output.
 */
#include "game/interface/HUDControllerCS.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/MenuScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lanechase::HUDControllerCS;
using Mission = lanechase::MissionsControllerCS::MissionTypes;

constexpr float kTick = 0.02f; // one physics tick a frame
// These index the progress arrays of the missions and of the achievements alike, so both arrays
// have to keep the order of MissionTypes.
constexpr std::size_t kScore = static_cast<std::size_t>(Mission::Score);
constexpr std::size_t kDistance = static_cast<std::size_t>(Mission::Distance);

// A reflected field of a component, private ones included.
template <class T> T& field(engine::Component& c, std::string_view name) {
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->ptr);
}

// The run's neighbours of the HUD: "Player" with the run state, the runner (kept still, so the test
// sets the distance it reports), the pickups, missions and achievements; the 3D menus; and the HUD
// as the game's template authors it.
struct HudRig {
    engine::Engine e;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::PowerupsMainControllerCS* powerups = nullptr;
    lanechase::MissionsControllerCS* missions = nullptr;
    lanechase::GlobalAchievementControllerCS* achievements = nullptr;
    HUDControllerCS* hud = nullptr;

    // The order matters: project settings and screen size come first, then the component types and
    // the template loader, then the neighbours, and the HUD last, because it looks the others up
    // when it starts. The single frame at the end lets that start happen, so a test finds the HUD
    // already wired.
    explicit HudRig(engine::ScreenInfo screen = {}) {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
        e.project() = engine::Project::load(content / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        e.app().screen = screen;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        // The loader is kept by the engine and called after this statement, so the content path is
        // captured by value. It also captures the rig's address, which means a rig must stay where
        // it was built.
        e.templates().setLoader([this, content](std::string_view name) {
            return engine::SceneFile(e).loadTemplate(content / "templates" / (std::string(name) + ".json"));
        });
        engine::Scene& s = e.scene();
        engine::GameObject& player = s.createObject("Player");
        run = &player.addComponent<lanechase::InGameScriptCS>();
        runner = &player.addComponent<lanechase::ControllerScriptCS>();
        // With the runner's own updates off, the distance changes only when a test calls
        // setMileage(), and it holds its value from tick to tick.
        runner->setEnabled(false);
        powerups = &player.addComponent<lanechase::PowerupsMainControllerCS>();
        missions = &player.addComponent<lanechase::MissionsControllerCS>();
        achievements = &player.addComponent<lanechase::GlobalAchievementControllerCS>();
        s.createObject("MenuGroup").addComponent<lanechase::MenuScriptCS>();
        s.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
        s.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();
        const engine::GameObject* tmpl = e.templates().get("HUDMainGroup");
        if (!tmpl) throw std::runtime_error("no HUDMainGroup template");
        engine::GameObject& hudObject = s.instantiate(*tmpl);
        // The tests, and the paths in the helpers below, find the HUD's parts by names that begin
        // with this one.
        hudObject.setName("HUDMainGroup");
        hud = hudObject.getComponent<HUDControllerCS>();
        e.frame(kTick);
    }

    void launch() {
        run->launchGame();
        tick();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }
    void setMileage(float m) { field<float>(*runner, "fCurrentMileage") = m; }
    int score() const { return run->getLevelScore(); }
    // Throws for a missing object instead of returning null, so a changed path in the template
    // fails the test with the path in the message.
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* o = e.scene().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    engine::GameObject& distanceNotice() { return object("HUDMainGroup/HUDGroup/DistanceNotifier"); }
    engine::GameObject& missionNotice() { return object("HUDMainGroup/HUDGroup/MissionNotifier"); }
    // Returns a reference to the live text, so a test that compares before and after has to take a
    // copy.
    const std::string& text(std::string_view path) {
        return object(path).getComponent<engine::TextMesh>()->text;
    }
    // 0 means no notice, 1 that it is growing, and 2 and 3 follow before it returns to 0.
    int& notifState() { return field<int>(*hud, "iDistanceNotifState"); }
    // -1 means idle. A drop-down starts at 0 while the notice falls, goes through 1 and 2, and
    // returns to -1 when it is out of view again.
    int& dropState() { return field<int>(*hud, "missionDropDownState"); }
};

TEST(HUDControllerCSTest, FindsItsPartsAndSetsThemUpAtStart) {
    HudRig r;
    HUDControllerCS& hud = *r.hud;
    EXPECT_EQ(field<lanechase::InGameScriptCS*>(hud, "hInGameScriptCS"), r.run);
    EXPECT_EQ(field<lanechase::ControllerScriptCS*>(hud, "hControllerScriptCS"), r.runner);
    EXPECT_EQ(field<lanechase::MissionsControllerCS*>(hud, "hMissionsControllerCS"), r.missions);
    EXPECT_EQ(field<lanechase::GlobalAchievementControllerCS*>(hud, "hGlobalAchievementControllerCS"),
              r.achievements);
    EXPECT_EQ(field<lanechase::PowerupsMainControllerCS*>(hud, "hPowerupsMainControllerCS"), r.powerups);
    const std::array<std::pair<std::string_view, std::string_view>, 4> texts{{
        {"tmHUDCurrencyText", "HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_Text"},
        {"tmHUDScoreText", "HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text"},
        {"tmDistanceNotif", "HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance"},
        {"missionDescription", "HUDMainGroup/HUDGroup/MissionNotifier/Text_MissionDescription"},
    }};
    for (const auto& [name, path] : texts) {
        // Comparing the pointers proves that the HUD holds the text of that exact object, where
        // comparing contents could match another text by chance.
        engine::TextMesh* tm = field<engine::TextMesh*>(hud, name);
        ASSERT_NE(tm, nullptr) << name;
        EXPECT_EQ(tm, r.object(path).getComponent<engine::TextMesh>()) << name;
    }
    for (std::string_view name : {"tHUDScoreContainerMid", "tHUDCurrencyContainerMid"}) {
        engine::GameObject* bg = field<engine::GameObject*>(hud, name);
        ASSERT_NE(bg, nullptr) << name;
        // The containers widen along z. 0.45 is the width they start with, before
        // resizeDigitContainer() adds anything.
        EXPECT_FLOAT_EQ(bg->transform().localScale().z, 0.45f) << name;
        EXPECT_FLOAT_EQ(bg->transform().localScale().x, 1.0f) << name;
    }
    EXPECT_EQ(field<engine::GameObject*>(hud, "tDistanceNotification"), &r.distanceNotice());
    EXPECT_EQ(field<engine::GameObject*>(hud, "tMissionDropDown"), &r.missionNotice());
    EXPECT_GE(r.missionNotice().transform().localPosition().y, 23.0f) << "authored above the view";
    EXPECT_FALSE(r.distanceNotice().activeSelf());
    EXPECT_EQ(field<int>(hud, "iDivisorScore"), 10);
    EXPECT_EQ(field<int>(hud, "missionDropDownState"), -1);
    EXPECT_FLOAT_EQ(field<float>(hud, "fDistanceNotification"), 500.0f);
    // A part that could not be found would leave its mark in the log, so no captured line may
    // mention the HUD.
    for (const std::string& line : r.e.log().captured())
        EXPECT_EQ(line.find("HUD"), std::string::npos) << line;
}

TEST(HUDControllerCSTest, TurnsWholeDistanceIntoScoreWithoutCarryingTheFraction) {
    HudRig r;
    r.launch();
    // A launched run does not begin at a score of zero, so gains are measured from here.
    const int base = r.score();
    // Each step holds a distance long enough for several updates; the score gains the whole units
    // between the distances, the fraction of 12.9 being lost rather than carried: 10 + 2 + 1.
    const std::array<std::pair<float, int>, 4> steps{{{10.0f, 10}, {12.9f, 12}, {14.0f, 13}, {14.0f, 13}}};
    for (const auto& [mileage, gained] : steps) {
        r.setMileage(mileage);
        // 30 ticks are 0.6 s, room for several updates. Only the first at a new distance may add
        // anything, and the repeated step at 14.0 confirms that a distance already counted adds 0.
        r.tick(30);
        EXPECT_EQ(r.score() - base, gained) << "at " << mileage;
        EXPECT_EQ(r.missions->missionsProgress[kScore], gained) << "at " << mileage;
        EXPECT_EQ(r.achievements->achievementsProgress[kScore], gained) << "at " << mileage;
        // Despite its key, the stored "distance" holds the level score and not the distance
        // travelled.
        EXPECT_EQ(r.e.store().getInt("distance", -1), r.score());
        EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text"), std::to_string(r.score()));
    }
}

TEST(HUDControllerCSTest, UpdatesAtLeastATenthOfASecondApartAndCountsADistanceTickEach) {
    HudRig r;
    r.launch();
    std::vector<float> updates;
    int ticks = r.missions->missionsProgress[kDistance];
    for (int i = 0; i < 150; ++i) {
        r.setMileage(static_cast<float>(i));
        r.tick();
        // An update shows itself by raising the distance mission's count by one, so the time at
        // which the count changes is the time of the update. A jump of two would mean two updates
        // in one tick.
        if (r.missions->missionsProgress[kDistance] != ticks) {
            EXPECT_EQ(r.missions->missionsProgress[kDistance], ticks + 1);
            updates.push_back(r.e.time().time);
            ticks = r.missions->missionsProgress[kDistance];
        }
        EXPECT_EQ(r.achievements->achievementsProgress[kDistance], ticks);
        EXPECT_EQ(r.e.store().getInt("distance", -1), r.score()) << "rewritten every tick";
    }
    // Three seconds of ticks: one update every 0.1 s or a tick later.
    ASSERT_GE(updates.size(), 24u);
    for (std::size_t i = 1; i < updates.size(); ++i) {
        EXPECT_GE(updates[i] - updates[i - 1], 0.1f - 1e-4f);
        EXPECT_LE(updates[i] - updates[i - 1], 0.12f + 1e-4f);
    }
}

TEST(HUDControllerCSTest, ShowsTheRunsCoinsAndScore) {
    HudRig r;
    r.launch();
    field<int>(*r.powerups, "iCurrencyUnits") = 37;
    r.tick();
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_Text"), "37");
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text"), std::to_string(r.score()));
}

TEST(HUDControllerCSTest, WhilePausedNothingCountsChangesOrShows) {
    HudRig r;
    r.launch();
    r.setMileage(100);
    // 0.4 s is enough for the distance of 100 to be turned into score, so that nothing is left
    // pending when the pause begins and the values taken below are settled.
    r.tick(20);
    r.run->bGamePaused = true;
    const int score = r.score();
    const int stored = r.e.store().getInt("distance", -1);
    const auto progress = r.missions->missionsProgress;
    // A copy, as a reference to the live text would be compared with itself later.
    const std::string shown = r.text("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text");
    // In a running game 500 would add 400 to the score and bring up the distance notice, and the
    // 60 ticks below leave time for many updates. None of it may happen while paused.
    r.setMileage(500);
    field<int>(*r.powerups, "iCurrencyUnits") = 9;
    r.tick(60);
    EXPECT_EQ(r.score(), score);
    EXPECT_EQ(r.e.store().getInt("distance", -1), stored);
    EXPECT_EQ(r.missions->missionsProgress, progress);
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text"), shown);
    EXPECT_NE(r.text("HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_Text"), "9");
    EXPECT_FALSE(r.distanceNotice().activeSelf());
    EXPECT_EQ(r.notifState(), 0);
}

TEST(HUDControllerCSTest, ARunPast500And1000And1500ShowsThreeNoticesWithThoseNumbers) {
    HudRig r;
    r.launch();
    std::vector<std::string> shown;
    bool wasActive = false;
    float largest = 0;
    // About the rider's pace: 0.45 distance units a tick.
    for (int i = 0; i < 3800; ++i) {
        // A stride below 1 cannot step over the one-unit band that rounds to a multiple of 500, so
        // no notice is missed. The last distance is about 3799 * 0.45 = 1709.6, past 1500 and
        // short of 2000.
        r.setMileage(static_cast<float>(i) * 0.45f);
        r.tick();
        const bool active = r.distanceNotice().activeSelf();
        // Counts a notice at the moment it appears, so one that stays up for many ticks is listed
        // once.
        if (active && !wasActive)
            shown.push_back(r.text("HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance"));
        if (active) {
            const glm::vec3 s = r.distanceNotice().transform().localScale();
            EXPECT_LE(s.x, 1.79f);
            EXPECT_FLOAT_EQ(s.x, s.y);
            largest = std::max(largest, s.x);
        }
        wasActive = active;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "1000", "1500"}));
    EXPECT_GE(largest, 1.5f) << "the notice grows towards 1.79 before it hides";
    EXPECT_EQ(r.notifState(), 0);
    // A finished notice must not leave its routine running, or they would pile up over a long run.
    EXPECT_EQ(r.hud->runningRoutines(), 0);
}

TEST(HUDControllerCSTest, TheNoticeGrowsFromNothingThenHidesAndResets) {
    HudRig r;
    r.launch();
    r.setMileage(999.6f); // the nearest whole number is 1000
    r.tick(2);
    ASSERT_EQ(r.notifState(), 1);
    EXPECT_TRUE(r.distanceNotice().activeSelf());
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance"), "1000");
    std::vector<int> states{1};
    float previous = r.distanceNotice().transform().localScale().x;
    for (int i = 0; i < 200 && r.notifState() != 0; ++i) {
        // Moves the distance off the multiple: 1003 is not divisible by 500, so the notice can run
        // to its end without the same distance calling it up again.
        r.setMileage(1003.0f);
        r.tick();
        // Records a state when it changes, so the list shows the order of the states however many
        // ticks each lasts. The limit of 200 ticks, 4 s, ends the loop if the notice gets stuck.
        if (r.notifState() != states.back()) states.push_back(r.notifState());
        if (r.notifState() == 1) {
            const float x = r.distanceNotice().transform().localScale().x;
            EXPECT_GT(x, previous);
            // The three axes grow by the same fraction of their targets 1.79, 1.79 and 1. At x =
            // 0.895, half of 1.79, z is 0.5.
            EXPECT_NEAR(r.distanceNotice().transform().localScale().z, x / 1.79f, 1e-4f)
                << "towards a z of 1";
            previous = x;
        }
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_GE(previous, 1.5f);
    EXPECT_FALSE(r.distanceNotice().activeSelf());
}

TEST(HUDControllerCSTest, ADistanceOfZeroNeverShowsTheNotice) {
    HudRig r;
    r.launch();
    // Zero is a multiple of 500 as well, so it has to be ruled out on its own or each run would
    // open with a notice reading "0".
    r.setMileage(0);
    r.tick(100);
    EXPECT_FALSE(r.distanceNotice().activeSelf());
    EXPECT_EQ(r.notifState(), 0);
    for (float m : {0.35f, 0.5f, -0.4f}) { // each rounds to 0 as well
        r.setMileage(m);
        r.tick(20);
        EXPECT_FALSE(r.distanceNotice().activeSelf()) << m;
    }
    // Ties round to the even neighbour. Rounding halves up would give 501 here and no notice, and
    // would turn the 0.5 above into 1.
    r.setMileage(500.5f); // rounds to the even 500
    r.tick();
    EXPECT_TRUE(r.distanceNotice().activeSelf());
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance"), "500");
}

// The mission notice's world height each tick until the drop-down is over.
std::vector<float> followDropDown(HudRig& r, std::vector<int>& states, int maxTicks = 600) {
    std::vector<float> heights;
    // With no drop-down under way this returns an empty list without running a tick. The limit of
    // 600 ticks, 12 s, stops a notice that does not finish from hanging the test. Since the state
    // is read after the tick, the closing -1 is recorded too.
    for (int i = 0; i < maxTicks && r.dropState() != -1; ++i) {
        r.tick();
        heights.push_back(r.missionNotice().transform().position().y);
        if (states.empty() || states.back() != r.dropState()) states.push_back(r.dropState());
    }
    return heights;
}

TEST(HUDControllerCSTest, TheMissionNoticeDropsIntoViewAndRisesBackOut) {
    HudRig r;
    r.launch();
    std::vector<int> launchStates;
    followDropDown(r, launchStates); // the mission of starting a game may just have been completed
    // Two more ticks let the routine itself end after the state has gone back to -1, so the count
    // of running routines below starts from zero.
    r.tick(2);
    ASSERT_EQ(r.dropState(), -1);
    ASSERT_EQ(r.missions->runningRoutines(), 0);
    EXPECT_GE(r.missionNotice().transform().position().y, 22.0f) << "it waits above the view";
    // The HUD creates the routine but the missions component runs it, so that component's routine
    // count tells when it is over. State and text are already set when startRoutine() returns,
    // before any tick.
    r.missions->startRoutine(r.hud->displayMissionDescriptionDropDown("DONE!\nJump 10 times"));
    EXPECT_EQ(r.dropState(), 0);
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/MissionNotifier/Text_MissionDescription"),
              "DONE!\nJump 10 times");
    std::vector<int> states{0};
    const std::vector<float> heights = followDropDown(r, states);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, -1}));
    ASSERT_FALSE(heights.empty());
    const auto lowest = std::min_element(heights.begin(), heights.end());
    EXPECT_LE(*lowest, -0.9f);
    EXPECT_GE(*lowest, -1.0f);
    // The range includes the lowest point, so the notice may not rise even once on the way down.
    // The next check starts from that same point and allows no fall on the way up.
    EXPECT_TRUE(std::is_sorted(heights.begin(), lowest + 1, std::greater<>())) << "falls all the way";
    EXPECT_TRUE(std::is_sorted(lowest, heights.end())) << "turns back at once";
    EXPECT_GE(heights.back(), 22.0f);
    EXPECT_EQ(r.missions->runningRoutines(), 0);
    // Seen from the HUD camera, the notice passes the middle of the screen on its way.
    const engine::Camera& camera = *r.object("HUDMainGroup/HUDCamera").getComponent<engine::Camera>();
    // Screen heights are in pixels and grow upwards, so the middle three fifths of the screen is
    // where the notice has to be at its lowest.
    const glm::vec3 low = camera.worldToScreenPoint({0, *lowest, 0});
    EXPECT_GT(low.y, 0.2f * static_cast<float>(r.e.app().screen.height));
    EXPECT_LT(low.y, 0.8f * static_cast<float>(r.e.app().screen.height));
    // Taken one unit below the notice's own position, so more than its centre has to be above the
    // top edge.
    const glm::vec3 high = camera.worldToScreenPoint({0, heights.back() - 1.0f, 0});
    EXPECT_GT(high.y, static_cast<float>(r.e.app().screen.height)) << "out of view at the end";
}

TEST(HUDControllerCSTest, ASecondMissionRestartsTheDropWithItsTextFromWhereTheNoticeIs) {
    HudRig r;
    r.launch();
    // One text buffer reused for both notices, as the missions keep one: the notice holds a copy.
    std::string notice = "DONE!\nfirst";
    r.missions->startRoutine(r.hud->displayMissionDescriptionDropDown(notice));
    notice = "DONE!\nsecond";
    // 0.8 s into the fall: far enough to have left the top, as the height below 20 confirms, and
    // still in state 0, so the second notice really interrupts the first.
    r.tick(40);
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/MissionNotifier/Text_MissionDescription"), "DONE!\nfirst");
    ASSERT_EQ(r.dropState(), 0);
    const float before = r.missionNotice().transform().position().y;
    ASSERT_LT(before, 20.0f);
    r.missions->startRoutine(r.hud->displayMissionDescriptionDropDown(notice));
    notice.clear();
    EXPECT_EQ(r.text("HUDMainGroup/HUDGroup/MissionNotifier/Text_MissionDescription"), "DONE!\nsecond");
    EXPECT_LE(r.missionNotice().transform().position().y, before) << "no jump back to the top";
    std::vector<int> states{0};
    followDropDown(r, states);
    EXPECT_EQ(states.back(), -1);
    r.tick(2);
    // The two routines share one state and one object. The first must end along with the second
    // and not go on moving the notice.
    EXPECT_EQ(r.missions->runningRoutines(), 0) << "both routines end";
    EXPECT_EQ(r.dropState(), -1);
    EXPECT_GE(r.missionNotice().transform().position().y, 22.0f);
}

TEST(HUDControllerCSTest, ResizingWidensABackgroundForEachDigitGained) {
    HudRig r;
    r.launch();
    engine::GameObject& scoreBg = r.object("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_BG");
    engine::GameObject& coinBg = r.object("HUDMainGroup/HUDGroup/HUDCurrencyGroup/HUD_Currency_BG");
    // A score of 1000 has gained digits past 10, 100 and 1000; each call takes one of them.
    ASSERT_GE(r.score(), 1000);
    ASSERT_LT(r.score(), 10000);
    r.hud->resizeDigitContainer();
    // Each digit adds 0.4 to the width and multiplies the divisor by 10. The score is at least
    // 1000, past the first divisor of 10, so one call gives 0.45 + 0.4 = 0.85 and a divisor of
    // 100.
    EXPECT_FLOAT_EQ(scoreBg.transform().localScale().z, 0.85f);
    EXPECT_EQ(field<int>(*r.hud, "iDivisorScore"), 100);
    EXPECT_FLOAT_EQ(coinBg.transform().localScale().z, 0.45f) << "no coins yet";
    EXPECT_EQ(field<int>(*r.hud, "iDivisorCurrency"), 10);
    // Two of these three calls widen, through divisors 100 and 1000, to 0.45 + 3 * 0.4 = 1.65. The
    // third finds the score below 10000 and changes nothing, so calling too often does no harm.
    r.hud->resizeDigitContainer();
    r.hud->resizeDigitContainer();
    r.hud->resizeDigitContainer();
    EXPECT_FLOAT_EQ(scoreBg.transform().localScale().z, 1.65f) << "stops at the score's four digits";
    EXPECT_EQ(field<int>(*r.hud, "iDivisorScore"), 10000);
    // 12 coins pass the divisor of 10, so the coin background gains its first step. Score and
    // coins keep separate divisors.
    field<int>(*r.powerups, "iCurrencyUnits") = 12;
    r.hud->resizeDigitContainer();
    EXPECT_FLOAT_EQ(coinBg.transform().localScale().z, 0.85f);
}

TEST(HUDControllerCSTest, ThePowerupMeterShowsInViewAndEmptiesOverThePowerupsTime) {
    HudRig r;
    r.launch();
    const engine::Camera& camera = *r.object("HUDMainGroup/HUDCamera").getComponent<engine::Camera>();
    engine::GameObject& bar = r.object("HUDMainGroup/HUDPUMeter/HUD_PU_Meter_Bar_Parent");
    // Looks at the projected point alone, edges included. The bar's position stands for the whole
    // meter, which is moved in and out of view rather than switched off.
    const auto onScreen = [&](const glm::vec3& world) {
        const glm::vec3 p = camera.worldToScreenPoint(world);
        return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(r.e.app().screen.width) &&
               p.y <= static_cast<float>(r.e.app().screen.height);
    };
    EXPECT_FALSE(onScreen(bar.transform().position())) << "hidden until a power-up runs";
    r.powerups->activatePowerUp(static_cast<int>(lanechase::PowerupsMainControllerCS::PowerUps::Magnetism));
    // After 1 s the bar has begun to shrink from its full x scale of 1. It is compared again 4 s
    // later, and 8 s after that the power-up has to be over.
    r.tick(50);
    EXPECT_TRUE(onScreen(bar.transform().position()));
    const float early = bar.transform().localScale().x;
    EXPECT_LT(early, 1.0f);
    r.tick(200);
    EXPECT_LT(bar.transform().localScale().x, early);
    r.tick(400);
    EXPECT_FALSE(onScreen(bar.transform().position())) << "hidden again when the power-up ends";
}

// Every part of the shown HUD lies inside the HUD camera's view, on a portrait phone and on a 16:9
// landscape screen, with the parts the game moves (the score groups and the pause button) where the
// menus put them.
struct HUDLayoutTest : ::testing::TestWithParam<engine::ScreenInfo> {};

TEST_P(HUDLayoutTest, TheShownHUDFitsTheScreen) {
    HudRig r(GetParam());
    r.launch();
    // 500 brings up the distance notice, so that it can be measured together with the parts that
    // are always shown.
    r.setMileage(500);
    r.tick(40); // the distance notice at about full size
    ASSERT_TRUE(r.distanceNotice().activeSelf());
    const engine::Camera& camera = *r.object("HUDMainGroup/HUDCamera").getComponent<engine::Camera>();
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    int checked = 0;
    for (std::string_view path :
         {"HUDMainGroup/HUDGroup/HUDScoreGroup", "HUDMainGroup/HUDGroup/HUDCurrencyGroup",
          "HUDMainGroup/HUDGroup/HUDPause", "HUDMainGroup/HUDGroup/DistanceNotifier"}) {
        std::vector<engine::GameObject*> parts{&r.object(path)};
        // The list grows while it is walked, which takes in children at any depth. An index stays
        // valid when push_back() moves the storage, where an iterator would not.
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (const auto& child : parts[i]->children()) parts.push_back(child.get());
        for (engine::GameObject* part : parts) {
            const engine::MeshRenderer* mr = part->getComponent<engine::MeshRenderer>();
            // Group objects without a mesh, and meshes with nothing in them, have no extent to
            // place on the screen.
            if (!mr || mr->bounds().isEmpty()) continue;
            const engine::Bounds b = mr->bounds();
            for (const glm::vec3& corner : {b.min, b.max}) {
                const glm::vec3 p = camera.worldToScreenPoint(corner);
                EXPECT_GE(p.x, 0.0f) << part->name() << " in " << path;
                EXPECT_LE(p.x, w) << part->name() << " in " << path;
                EXPECT_GE(p.y, 0.0f) << part->name() << " in " << path;
                EXPECT_LE(p.y, h) << part->name() << " in " << path;
            }
            ++checked;
        }
    }
    // Guards against passing by default: had the walk found few or no meshes, the bounds checks
    // above would have tested next to nothing.
    EXPECT_GE(checked, 12);
    // Numbers a player can read: the score's digits at least 24 pixels high.
    const engine::Bounds digits = r.object("HUDMainGroup/HUDGroup/HUDScoreGroup/HUD_Score_Text")
                                      .getComponent<engine::TextMesh>()
                                      ->bounds();
    const float pixels = camera.worldToScreenPoint(digits.max).y - camera.worldToScreenPoint(digits.min).y;
    EXPECT_GE(pixels, 24.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HUDLayoutTest,
                         ::testing::Values(engine::ScreenInfo{540, 960, 160},
                                           engine::ScreenInfo{1280, 720, 160}),
                         [](const ::testing::TestParamInfo<engine::ScreenInfo>& info) {
                             // Test names within a suite must differ, and this one knows two
                             // shapes: 540 < 960 gives the portrait name, and anything else the
                             // landscape name. A third screen needs a name of its own.
                             return info.param.width < info.param.height ? "Portrait540x960"
                                                                         : "Landscape1280x720";
                         });

} // namespace

// The game as the command line runs it: launched, nobody playing, on the game's own scene with no
// elements on the road and no pit patches, so the rider runs past 1000 distance units.
using GameOutput = testsupport::GameOutput;
using testsupport::runGame;

// Writes an altered copy of the game scene into dir, which is created if needed, and returns its
// path. The authored scene is read and left as it is.
fs::path sceneWithAClearRoad(const fs::path& dir) {
    std::ifstream in(fs::path(LANECHASE_SOURCE_DIR) / "content/scenes/game-3d.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    for (auto& object : scene["objects"]) {
        if (object.value("name", "") != "Player") continue;
        for (auto& c : object["components"]) {
            // Keeping just the type leaves the component in its place but drops its authored
            // settings, so it has no elements to put on the road.
            if (c["type"] == "ElementsGeneratorCS") c = {{"type", "ElementsGeneratorCS"}};
            if (c["type"] != "PatchesRandomizerCS") continue;
            nlohmann::ordered_json kept = nlohmann::ordered_json::array();
            // Patches are kept unless their template's name contains "Pit". They are gathered in a
            // new array and assigned after the loop, because the loop is still walking the old
            // one.
            for (const auto& t : c["patchesTemplates"])
                if (t["template"].get<std::string>().find("Pit") == std::string::npos) kept.push_back(t);
            c["patchesTemplates"] = kept;
        }
    }
    fs::create_directories(dir);
    const fs::path out = dir / "game-3d-clear-road.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // another process is given its path.
    std::ofstream(out) << scene.dump();
    return out;
}

TEST(HUDControllerCSEndToEndTest, DistanceScoreAndTheStoredDistanceRiseTogetherWithNoticesAt500And1000) {
    const fs::path data = fs::temp_directory_path() / ("lanechase-hud-e2e-" + std::to_string(::getpid()));
    const fs::path scene = sceneWithAClearRoad(data);
    // A fixed seed makes the run repeatable, and each --watch adds one value to the sample taken
    // every frame. The scene copy lives in the data directory, so one removal clears both.
    const GameOutput out =
        runGame("--headless --launch --seed 3 --frames 3900 --scene " + scene.string() + " --data-dir " +
                data.string() +
                " --watch Player:ControllerScriptCS.fCurrentMileage"
                " --watch Player:InGameScriptCS.iLevelScore --watch pref:distance"
                " --watch HUDMainGroup/HUDGroup/DistanceNotifier:active"
                " --watch HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance:TextMesh.text");
    // Removed before the first assertion, which would leave the test early on failure. The output
    // is already in memory.
    fs::remove_all(data);
    ASSERT_EQ(out.status, 0) << out.text.substr(0, 2000);
    ASSERT_EQ(out.samples.size(), 3900u);

    const auto mileage = [&](std::size_t i) {
        return out.samples[i]["Player:ControllerScriptCS.fCurrentMileage"].get<float>();
    };
    const auto score = [&](std::size_t i) {
        return out.samples[i]["Player:InGameScriptCS.iLevelScore"].get<int>();
    };
    const int start = score(0);
    std::vector<std::pair<std::string, float>> notices;
    bool wasShown = false;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const nlohmann::json& s = out.samples[i];
        // Stored from the first physics tick on (the first frame is shorter than a tick).
        if (s["pref:distance"].is_null())
            EXPECT_LT(i, 2u);
        else
            EXPECT_EQ(s["pref:distance"].get<int>(), score(i)) << "frame " << i;
        if (i > 0) {
            EXPECT_GE(mileage(i), mileage(i - 1)) << "frame " << i;
            EXPECT_GE(score(i), score(i - 1)) << "frame " << i;
        }
        // Whole units of the distance, a tenth of a second behind and less the fractions lost.
        EXPECT_LE(score(i) - start, mileage(i) + 0.5f) << "frame " << i;
        const bool shown = s["HUDMainGroup/HUDGroup/DistanceNotifier:active"].get<bool>();
        // A notice is noted in the first frame that shows it, together with the distance at that
        // frame, so the checks at the end can tell whether it came at the right moment.
        if (shown && !wasShown)
            notices.emplace_back(s["HUDMainGroup/HUDGroup/DistanceNotifier/Text_Distance:TextMesh.text"],
                                 mileage(i));
        wasShown = shown;
    }
    // Every half second of the run the score has moved on with the distance.
    for (std::size_t i = 60; i + 30 < out.samples.size(); i += 30) {
        // Holding this for each stretch of 30 frames rules out a rider who stops or a score that
        // stalls and catches up later. The start at frame 60 leaves out the beginning of the run.
        EXPECT_GT(mileage(i + 30), mileage(i) + 5) << "frame " << i;
        EXPECT_GT(score(i + 30), score(i) + 2) << "frame " << i;
    }
    ASSERT_GT(mileage(out.samples.size() - 1), 1000.0f) << "the rider ran far enough";
    // Each update drops a fraction smaller than 1, so the score falls behind the distance as the
    // run goes on. At least half of the distance must still have reached it.
    EXPECT_GT(score(out.samples.size() - 1) - start, mileage(out.samples.size() - 1) / 2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].first, "500");
    // The distance is sampled once a frame and the notice comes up when it rounds to 500, so the
    // two may differ by a little over a unit.
    EXPECT_NEAR(notices[0].second, 500.0f, 1.5f);
    EXPECT_EQ(notices[1].first, "1000");
    EXPECT_NEAR(notices[1].second, 1000.0f, 1.5f);
}
