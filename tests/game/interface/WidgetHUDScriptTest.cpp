/*
 * Runs the widget HUD through engine frames and checks what it displays, where its notices and
 * meter sit, and what it adds to the score and the missions. Most tests use a small hand-built
 * scene whose runner is disabled: they set the mileage, tick the engine, then read labels, widget
 * positions and reflected fields. The run starts paused and the HUD counts nothing until it is
 * launched, so launching comes before the checks on counting. The layout tests at the end load the
 * full widget scene in two screen shapes and compare widget rectangles.
 */
#include "game/interface/WidgetHUDScript.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiWidget.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "tests/game/interface/WidgetScene.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lanechase::WidgetHUDScript;
using Mission = lanechase::MissionsControllerCS::MissionTypes;

// In seconds, so 50 ticks make one second: 20 ticks are 0.4 s and 250 ticks are five.
constexpr float kTick = 0.02f; // one physics tick a frame
// Where the rig places the distance notice. The HUD records this position at creation, moves the
// notice away, and brings it back here to show it.
constexpr glm::vec2 kDistanceNoticeAt{0, 180};
// The height the mission notice drops from and rises back to; the bottom of its drop is near 0.
constexpr glm::vec2 kMissionNoticeAt{0, 100};

// Reaches a component's reflected field by name. The cast is unchecked, so T must be exactly the
// field's declared type, including the pointer for pointer fields. The reference points into the
// component and not into the local list, so assigning through it changes the component, and it is
// valid only as long as the component lives.
template <class T> T& field(engine::Component& c, std::string_view name) {
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->ptr);
}

// The run's neighbours of the widget HUD on "Player" (the runner kept still, so the test sets the
// distance it reports), the widget menu layer on "UI Root (2D)" and below it the HUD group with its
// labels, notices and power-up meter, as the widget scene authors them.
struct WidgetHudRig {
    // Owns the scene; the pointers below refer to objects in it and are valid while the rig lives.
    engine::Engine e;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::PowerupsMainControllerCS* powerups = nullptr;
    lanechase::MissionsControllerCS* missions = nullptr;
    WidgetHUDScript* hud = nullptr;
    engine::GameObject* hudGroup = nullptr;

    WidgetHudRig() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
        e.project() = engine::Project::load(content / "project.json");
        // A frame of kTick is one physics tick only while the project's step is 0.02 too.
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        engine::Scene& s = e.scene();
        engine::GameObject& player = s.createObject("Player");
        run = &player.addComponent<lanechase::InGameScriptCS>();
        runner = &player.addComponent<lanechase::ControllerScriptCS>();
        runner->setEnabled(false);
        powerups = &player.addComponent<lanechase::PowerupsMainControllerCS>();
        missions = &player.addComponent<lanechase::MissionsControllerCS>();
        player.addComponent<lanechase::GlobalAchievementControllerCS>();
        s.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
        s.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();

        engine::GameObject& root = s.createObject("UI Root (2D)");
        root.addComponent<engine::UiRoot>();
        root.addComponent<lanechase::WidgetMenuScript>();
        engine::GameObject& anchor = widget(widget(root, "Camera"), "Anchor");
        hudGroup = &widget(anchor, "HUDGroup");
        hud = &hudGroup->addComponent<WidgetHUDScript>();
        label(widget(*hudGroup, "ScoreGroup"), "Text_Score");
        label(widget(*hudGroup, "CurrencyGroup"), "Text_Currency");
        engine::GameObject& distance = widget(*hudGroup, "DistanceNotifier");
        // Set before the first frame, since the HUD records the authored position and then
        // overwrites it.
        distance.getComponent<engine::UiWidget>()->position = kDistanceNoticeAt;
        label(distance, "Text_Distance");
        engine::GameObject& mission = widget(*hudGroup, "MissionNotifier");
        mission.getComponent<engine::UiWidget>()->position = kMissionNoticeAt;
        label(mission, "Text_MissionDescription");
        engine::GameObject& bar = widget(widget(*hudGroup, "PowerupMeter"), "Progress Bar");
        bar.addComponent<engine::UiSlider>().fill = &widget(bar, "Fill");
        // The first frame comes after the whole tree is built. The HUD component was added before
        // its labels existed, so it can find them only from here on.
        e.frame(kTick);
    }

    // Gives the new object a UiWidget in addition to its transform, so the layout places it and
    // the tests can read its position and rectangle.
    static engine::GameObject& widget(engine::GameObject& parent, std::string_view name) {
        engine::GameObject& o = parent.scene()->createObject(std::string(name), &parent);
        o.addComponent<engine::UiWidget>();
        return o;
    }
    static void label(engine::GameObject& parent, std::string_view name) {
        widget(parent, name).addComponent<engine::UiLabel>();
    }

    // The frame after the launch lets the components see the running state before a test goes on.
    void launch() {
        run->launchGame();
        tick();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }
    // The value stays until the next call, because the disabled runner does not update it.
    void setMileage(float m) { field<float>(*runner, "fCurrentMileage") = m; }
    // Paths are relative to the HUD group. A wrong path throws here, so the helpers below do not
    // have to deal with null.
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* o = hudGroup->findChild(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // Returns the label's live text. A test that compares it across later frames has to copy it
    // first, as the pause test does.
    const std::string& text(std::string_view path) {
        return object(path).getComponent<engine::UiLabel>()->text;
    }
    glm::vec2 widgetPosition(std::string_view path) {
        return object(path).getComponent<engine::UiWidget>()->position;
    }
    // 0 when no distance notice is running, 1 while one is shown and growing.
    int notifState() { return field<int>(*hud, "iDistanceNotifState"); }
    // -1 at rest, 0 while the mission notice drops, 1 while it rises out again.
    int dropState() { return field<int>(*hud, "missionDropDownState"); }
    int missionCount(Mission m) { return missions->missionsProgress[static_cast<std::size_t>(m)]; }
};

TEST(WidgetHUDScript, FindsItsLabelsAndPutsTheDistanceNoticeOutOfViewAtCreation) {
    WidgetHudRig r;
    r.launch();
    WidgetHUDScript& hud = *r.hud;
    EXPECT_EQ(field<lanechase::InGameScriptCS*>(hud, "hInGameScriptCS"), r.run);
    EXPECT_EQ(field<lanechase::ControllerScriptCS*>(hud, "hControllerScriptCS"), r.runner);
    EXPECT_EQ(field<lanechase::PowerupsMainControllerCS*>(hud, "hPowerupsMainControllerCS"), r.powerups);
    EXPECT_EQ(field<engine::UiLabel*>(hud, "uilScoreText"),
              r.object("ScoreGroup/Text_Score").getComponent<engine::UiLabel>());
    EXPECT_EQ(field<engine::UiLabel*>(hud, "uilMissionDescription"),
              r.object("MissionNotifier/Text_MissionDescription").getComponent<engine::UiLabel>());
    EXPECT_EQ(field<engine::GameObject*>(hud, "goDistanceNotification"), &r.object("DistanceNotifier"));
    const glm::vec3 recorded = field<glm::vec3>(hud, "distanceNotifDefaultPosition");
    EXPECT_FLOAT_EQ(recorded.x, kDistanceNoticeAt.x);
    EXPECT_FLOAT_EQ(recorded.y, kDistanceNoticeAt.y);
    // Only the height changes: x stays as authored and y goes to 1000, above the screen.
    EXPECT_EQ(r.widgetPosition("DistanceNotifier"), glm::vec2(kDistanceNoticeAt.x, 1000));
    // The first milestone is already set at 500, so a distance of 0 does not count as one.
    EXPECT_FLOAT_EQ(field<float>(hud, "fDistanceNotification"), 500.0f);
    EXPECT_EQ(r.dropState(), -1);
}

TEST(WidgetHUDScript, TurnsWholeDistanceUnitsBetweenUpdatesIntoScoreAndShowsTheCounts) {
    WidgetHudRig r;
    r.launch();
    // Each step holds the distance for many updates (one every tenth of a second), so exactly one
    // update sees the change.
    r.setMileage(10.0f);
    r.tick(20);
    const int at10 = r.run->getLevelScore();
    // A run's level score starts at 1000; the step from 0 to 10 adds one point per unit.
    EXPECT_EQ(at10, 1000 + 10);
    r.setMileage(12.9f);
    r.tick(20);
    EXPECT_EQ(r.run->getLevelScore() - at10, 2) << "12.9 - 10.0 truncates to 2";
    // 20.0 - 12.9 = 7.1 truncates to 7, and 2 + 7 = 9. If the lost 0.9 were carried over, the
    // total would be 10.
    r.setMileage(20.0f);
    r.tick(20);
    EXPECT_EQ(r.run->getLevelScore() - at10, 9)
        << "the next delta starts from 12.9, the lost fraction is gone";
    field<int>(*r.powerups, "iCurrencyUnits") = 37;
    r.tick();
    EXPECT_EQ(r.text("ScoreGroup/Text_Score"), std::to_string(r.run->getLevelScore()));
    EXPECT_EQ(r.text("CurrencyGroup/Text_Currency"), "37");
    // About 62 ticks have passed since the launch, some 1.2 seconds or twelve updates, so more
    // than 5 leaves a wide margin and does not depend on when the first update falls.
    EXPECT_GT(r.missionCount(Mission::Distance), 5) << "one distance tick per update";
    // The mission counts the points gained, without the 1000 the run starts with.
    EXPECT_EQ(r.missionCount(Mission::Score), r.run->getLevelScore() - 1000);
}

TEST(WidgetHUDScript, CountsNothingWhilePausedAndNeverWritesTheStoredDistance) {
    WidgetHudRig r;
    r.setMileage(700.0f);
    r.tick(20);
    EXPECT_EQ(r.run->getLevelScore(), 1000) << "the run state starts paused";
    EXPECT_EQ(r.text("ScoreGroup/Text_Score"), "");
    r.launch();
    r.setMileage(0.0f);
    r.tick(10);
    r.setMileage(300.0f);
    r.tick(20);
    EXPECT_GT(r.run->getLevelScore(), 1000);
    EXPECT_FALSE(r.e.store().hasKey("distance"));
    r.run->pauseGame();
    // The pause gets two frames to settle before the score and the text are taken as the
    // reference.
    r.tick(2);
    ASSERT_TRUE(r.run->isGamePaused());
    const int score = r.run->getLevelScore();
    const std::string shown = r.text("ScoreGroup/Text_Score");
    // 500 is a milestone as well as a change of distance, so a HUD still counting would both raise
    // the score and start a notice.
    r.setMileage(500.0f);
    r.tick(30);
    EXPECT_EQ(r.run->getLevelScore(), score);
    EXPECT_EQ(r.text("ScoreGroup/Text_Score"), shown);
    EXPECT_EQ(r.notifState(), 0) << "no notice starts while paused";
}

TEST(WidgetHUDScript, ShowsOneDistanceNoticePerMultipleOf500AndNoneAtZero) {
    WidgetHudRig r;
    r.launch();
    r.tick(20);
    EXPECT_EQ(r.notifState(), 0) << "a distance of 0 is no milestone";
    std::vector<std::string> shown;
    for (float distance : {500.0f, 1000.0f, 1500.0f}) {
        r.setMileage(distance);
        bool sawGrowing = false;
        // Ends once the notice has been seen growing and has gone idle again. The bound of 200
        // ticks, four seconds, stops the loop if no notice appears, and sawGrowing then fails
        // below.
        for (int i = 0; i < 200 && !(sawGrowing && r.notifState() == 0); ++i) {
            r.tick();
            if (r.notifState() == 1 && !sawGrowing) {
                sawGrowing = true;
                EXPECT_EQ(r.widgetPosition("DistanceNotifier"), kDistanceNoticeAt) << "shown where authored";
                shown.push_back(r.text("DistanceNotifier/Text_Distance"));
            }
        }
        EXPECT_TRUE(sawGrowing) << distance;
        EXPECT_EQ(r.widgetPosition("DistanceNotifier"), glm::vec2(kDistanceNoticeAt.x, 1000))
            << "hidden again";
        // Hiding moves the notice away without resetting its scale, which still has the size it
        // grew to.
        EXPECT_GE(r.object("DistanceNotifier").transform().localScale().x, 1.65f);
        // Moves off the multiple, for example to 503, so that the next round does not start from a
        // milestone.
        r.setMileage(distance + 3.0f);
        r.tick(3);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "1000", "1500"}));
}

TEST(WidgetHUDScript, TheMissionNoticeDropsToTheBottomAndRisesOutWithoutResting) {
    WidgetHudRig r;
    r.launch();
    r.hud->startRoutine(r.hud->displayMissionDescriptionDropDown("Run 500 units"));
    // No frame runs between the start and this check: the text has to be in place as soon as
    // startRoutine returns.
    EXPECT_EQ(r.text("MissionNotifier/Text_MissionDescription"), "Run 500 units");
    float lowest = kMissionNoticeAt.y;
    int ticks = 0;
    while (r.dropState() != -1 && ticks < 2000) {
        r.tick();
        ++ticks;
        lowest = std::min(lowest, r.widgetPosition("MissionNotifier").y);
    }
    EXPECT_EQ(r.dropState(), -1);
    // The notice turns within 1 unit of each target without reaching it. Its lowest point is
    // therefore above 0 and at most 1, and it ends from 99 up to just under 100.
    EXPECT_LE(lowest, 1.0f);
    EXPECT_GT(lowest, 0.0f) << "it turns back as soon as it reaches the threshold";
    EXPECT_GE(r.widgetPosition("MissionNotifier").y, 99.0f);
    EXPECT_LT(r.widgetPosition("MissionNotifier").y, 100.0f);
}

TEST(WidgetHUDScript, ASecondMissionRestartsTheDropWithItsText) {
    WidgetHudRig r;
    r.launch();
    // One text buffer reused for both notices, as the missions keep one: the notice holds a copy.
    std::string notice = "Collect 10 coins";
    r.hud->startRoutine(r.hud->displayMissionDescriptionDropDown(notice));
    // Overwritten while the first notice is still dropping; its label must keep showing the coins
    // text.
    notice = "Jump 5 times";
    for (int i = 0; i < 2000 && r.dropState() == 0; ++i) r.tick();
    // Three frames of rising bring the notice clear of the turning point, so the second drop has
    // some height to lose.
    r.tick(3);
    EXPECT_EQ(r.text("MissionNotifier/Text_MissionDescription"), "Collect 10 coins");
    ASSERT_EQ(r.dropState(), 1) << "rising out";
    const float y = r.widgetPosition("MissionNotifier").y;
    // Started while the first notice is still rising. The state must go back to dropping at once,
    // and the first routine must not go on pulling the notice up.
    r.hud->startRoutine(r.hud->displayMissionDescriptionDropDown(notice));
    notice.clear();
    EXPECT_EQ(r.dropState(), 0);
    EXPECT_EQ(r.text("MissionNotifier/Text_MissionDescription"), "Jump 5 times");
    r.tick();
    EXPECT_LT(r.widgetPosition("MissionNotifier").y, y) << "drops again from where it was";
}

TEST(WidgetHUDScript, ThePowerupMeterIsMovedThroughItsWidgetAndFilledByTheSlidersValue) {
    WidgetHudRig r;
    r.launch();
    engine::GameObject& bar = r.object("PowerupMeter/Progress Bar");
    auto* slider = bar.getComponent<engine::UiSlider>();
    auto* barWidget = bar.getComponent<engine::UiWidget>();
    auto* fill = r.object("PowerupMeter/Progress Bar/Fill").getComponent<engine::UiWidget>();
    EXPECT_EQ(field<engine::UiSlider*>(*r.powerups, "uisHUDPUMeter"), slider);
    const engine::UiWidget::Rect screen =
        r.e.scene().find("UI Root (2D)")->getComponent<engine::UiRoot>()->screen();
    // The layout places the transform from the widget each frame: only the widget's rectangle tells
    // where the meter is drawn.
    const auto onScreen = [&] {
        // Only the vertical extent matters, since the meter is hidden by moving it up and not
        // sideways.
        const engine::UiWidget::Rect m = barWidget->rect();
        return m.max.y > screen.min.y && m.min.y < screen.max.y;
    };
    EXPECT_EQ(barWidget->position, glm::vec2(0, 1000)) << "hidden at creation";
    EXPECT_FALSE(onScreen());

    const auto magnet = lanechase::PowerupsMainControllerCS::PowerUps::Magnetism;
    r.powerups->collectedPowerup(static_cast<int>(magnet));
    r.tick();
    EXPECT_EQ(barWidget->position, glm::vec2(0, 0));
    EXPECT_TRUE(onScreen());
    r.tick(250); // five seconds of ten
    // Five of ten seconds leave half the bar. The tolerance of 0.03 allows for the extra frame
    // above and the last update's timing.
    EXPECT_NEAR(field<float>(*r.powerups, "iBarLength"), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(slider->value, field<float>(*r.powerups, "iBarLength"));
    const float barWidth = barWidget->rect().extent().x;
    EXPECT_NEAR(fill->rect().extent().x, barWidth * slider->value, barWidth * 0.02f) << "the fill follows";
    EXPECT_TRUE(onScreen()) << "still where the power-up showed it";

    // 1 + 250 + 260 ticks make 10.22 seconds, just past the ten the power-up lasts.
    r.tick(260);
    EXPECT_FALSE(r.powerups->isPowerupActive(magnet));
    EXPECT_EQ(barWidget->position, glm::vec2(0, 1000));
    EXPECT_FALSE(onScreen()) << "hidden when the time is up";
    EXPECT_LT(slider->value, 0.05f);
}

// The widget scene's HUD at both screen shapes: the notices and the power-up meter rest out of view,
// come fully into view when shown, and then cover none of the HUD's buttons and counters.
class WidgetHudLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(WidgetHudLayoutTest, NoticesAndMeterRestOutOfViewAndShowWholeClearOfTheCounters) {
    widgettest::WidgetScene s;
    s.e.app().screen.width = GetParam().x;
    s.e.app().screen.height = GetParam().y;
    // The layout needs a frame to take on the new size before anything is pressed or measured.
    s.frames(1);
    s.tap("MainMenu/Button_TapToPlay");
    s.frames(2);
    ASSERT_TRUE(s.shown("HUDGroup"));
    const engine::UiWidget::Rect screen = s.object("UI Root (2D)").getComponent<engine::UiRoot>()->screen();
    // Looks the rectangle up anew at each call, because the widgets move between frames.
    const auto rect = [&](std::string_view path) {
        return s.ui(path).getComponent<engine::UiWidget>()->rect();
    };
    // A notice that just touches the screen's edge counts as out of view.
    const auto outOfView = [&](const engine::UiWidget::Rect& r) {
        return r.min.y >= screen.max.y || r.max.y <= screen.min.y;
    };
    // The drop turns back within 1 unit of its bottom target: that much may stay above the edge.
    const auto inView = [&](const engine::UiWidget::Rect& r) {
        return r.min.x >= screen.min.x && r.max.x <= screen.max.x && r.min.y >= screen.min.y &&
               r.max.y <= screen.max.y + 1.0f;
    };
    // Strict comparisons: rectangles that only share an edge do not overlap.
    const auto overlaps = [](const engine::UiWidget::Rect& a, const engine::UiWidget::Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const std::array<const char*, 3> counters{"HUDGroup/Button_Pause", "HUDGroup/ScoreGroup",
                                              "HUDGroup/CurrencyGroup"};
    for (const char* c : counters) EXPECT_TRUE(inView(rect(c))) << c;
    EXPECT_TRUE(outOfView(rect("HUDGroup/MissionNotifier"))) << "the mission notice rests above the screen";
    EXPECT_TRUE(outOfView(rect("HUDGroup/DistanceNotifier")));
    EXPECT_TRUE(outOfView(rect("HUDGroup/PowerupMeter/Progress Bar")));

    auto* hud = s.ui("HUDGroup").getComponent<WidgetHUDScript>();
    // The missions component runs the routine here, while the drop state is still read from the
    // HUD. The text has two lines, so the label is tested with more than a single short line.
    s.object("Player").getComponent<lanechase::MissionsControllerCS>()->startRoutine(
        hud->displayMissionDescriptionDropDown("DONE!\nStay on the road for 30 seconds"));
    bool sawWhole = false;
    for (int i = 0; i < 600 && field<int>(*hud, "missionDropDownState") != -1; ++i) {
        s.frames(1);
        const engine::UiWidget::Rect r = rect("HUDGroup/MissionNotifier");
        // Frames in which the notice is still partly above the screen are skipped; the counters
        // are compared only once it is whole.
        if (!inView(r)) continue;
        sawWhole = true;
        for (const char* c : counters) EXPECT_FALSE(overlaps(r, rect(c))) << c;
    }
    EXPECT_TRUE(sawWhole) << "the dropped notice is seen whole";
    // Fails if the notice is still moving when the 600 frames run out.
    EXPECT_EQ(field<int>(*hud, "missionDropDownState"), -1);
    EXPECT_TRUE(outOfView(rect("HUDGroup/MissionNotifier"))) << "and rests out of view again";

    // The distance notice at its full size, grown about its centre.
    hud->startRoutine(hud->displayDistanceNotificaiton(), "displayDistanceNotificaiton");
    bool sawGrown = false;
    for (int i = 0; i < 300 && !sawGrown; ++i) {
        s.frames(1);
        const float k = s.ui("HUDGroup/DistanceNotifier").transform().localScale().x;
        // Waits until the notice is nearly grown while it is still shown; a large scale alone
        // proves nothing, because the scale stays after hiding.
        if (field<int>(*hud, "iDistanceNotifState") != 1 || k < 1.6f) continue;
        sawGrown = true;
        engine::UiWidget::Rect r = rect("HUDGroup/DistanceNotifier");
        // The widget's rectangle leaves out the transform's scale, so it is enlarged here by hand.
        // A notice 200 units wide gets a half width of 179 and is checked as 358 wide about the
        // same centre.
        const glm::vec2 half = r.extent() * 0.5f * 1.79f;
        r = {r.centre() - half, r.centre() + half};
        EXPECT_TRUE(inView(r));
        for (const char* c : counters) EXPECT_FALSE(overlaps(r, rect(c))) << c;
    }
    EXPECT_TRUE(sawGrown);

    auto* powerups = s.object("Player").getComponent<lanechase::PowerupsMainControllerCS>();
    // Activated directly, with no pickup collected; one frame later the meter must be in place.
    powerups->activatePowerUp(static_cast<int>(lanechase::PowerupsMainControllerCS::PowerUps::Ghost));
    s.frames(1);
    EXPECT_TRUE(inView(rect("HUDGroup/PowerupMeter/Progress Bar")));
    for (const char* c : counters)
        EXPECT_FALSE(overlaps(rect("HUDGroup/PowerupMeter/Progress Bar"), rect(c))) << c;
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, WidgetHudLayoutTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1280, 720)),
                         [](const auto& info) {
                             // Names the two instances by shape: 540 < 960 gives Portrait.
                             // GoogleTest needs these names to be unique, so a further size of the
                             // same shape would need another way of naming.
                             return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

} // namespace
