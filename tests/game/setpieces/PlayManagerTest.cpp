/*
 * Drives a character previewer through its on-screen buttons and checks that the animators under
 * PlayerGroup change state together. The fixture builds the group before the manager and runs one
 * frame, by which time the manager has collected the animators and started the first state. Clicks
 * then pass through the input and GUI systems, and expectAllPlaying compares each animator with
 * the expected state. A last test leaves the group out and looks for the logged exception.
 */
#include "game/setpieces/PlayManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kStates{"Teat_01",       "Basic_Run_01",  "Basic_Run_02",     "Basic_Run_03",
                                       "Basic_Walk_01", "Basic_Walk_02", "Etc_Walk_Zombi_01"};

// Two characters under "PlayerGroup" (one a level deeper) that know the seven states.
struct Preview : ::testing::Test {
    utilitiestest::Rig rig;
    std::vector<engine::Animator*> characters;
    lanechase::PlayManager* manager = nullptr;

    engine::Animator& character(const std::string& name, engine::GameObject* parent) {
        auto& a = rig.e.scene().createObject(name, parent).addComponent<engine::Animator>();
        for (const std::string& s : kStates) {
            engine::AnimatorState state;
            state.name = s;
            state.loop = true;
            a.controller.states.push_back(state);
        }
        // Both the default state and the quarter speed differ from what the manager sets, so
        // finding "Teat_01" at speed 1 proves that the manager started it.
        a.controller.defaultState = "Basic_Walk_02";
        a.setSpeed(0.25f);
        return a;
    }
    void SetUp() override {
        engine::guiSystem(rig.e);
        engine::GameObject& group = rig.e.scene().createObject("PlayerGroup");
        characters.push_back(&character("Left", &group));
        engine::GameObject& stand = rig.e.scene().createObject("Stand", &group);
        characters.push_back(&character("Right", &stand));
        manager = &rig.e.scene().createObject("PlayManager").addComponent<lanechase::PlayManager>();
        rig.frame();
    }
    // A click on the GUI button whose top-left rect starts at (x, 50).
    void click(float x) {
        // Pointer y counts up from the bottom while the GUI rect counts down from the top, so
        // height - 75 lies 25 below the rect's top edge at 50. Adding 25 to x likewise lands
        // inside the left edge.
        const float y = static_cast<float>(rig.e.app().screen.height) - 75;
        rig.e.input().pointerDown({x + 25, y});
        rig.frame();
        rig.e.input().pointerUp({x + 25, y});
        rig.frame();
    }
    void clickPrevious() { click(50); }
    void clickNext() { click(160); }
    void expectAllPlaying(const std::string& state) {
        for (engine::Animator* a : characters) {
            EXPECT_EQ(a->currentStateName(), state) << a->gameObject().name();
            EXPECT_EQ(a->speed(), 1) << a->gameObject().name();
        }
    }
};

TEST_F(Preview, EveryCharacterUnderTheGroupStartsOnTheFirstStateAtFullSpeed) {
    EXPECT_EQ(manager->playerGroup.size(), 2u);
    EXPECT_EQ(manager->current(), 0);
    expectAllPlaying("Teat_01");
}

TEST_F(Preview, NextStepsThroughTheStatesAndWrapsFromTheSeventhToTheFirst) {
    // At i = 6 the expected index is 6, the last state; at i = 7 it is 7 % 7 = 0, the wrap.
    for (std::size_t i = 1; i <= kStates.size(); ++i) {
        clickNext();
        EXPECT_EQ(manager->current(), static_cast<int>(i % kStates.size()));
        expectAllPlaying(kStates[i % kStates.size()]);
        EXPECT_EQ(manager->currentName(), kStates[i % kStates.size()]);
    }
}

TEST_F(Preview, PreviousOnTheFirstStateSelectsTheSeventh) {
    clickPrevious();
    EXPECT_EQ(manager->current(), 6);
    expectAllPlaying("Etc_Walk_Zombi_01");
    clickPrevious();
    expectAllPlaying("Basic_Walk_02");
}

TEST_F(Preview, AClickBesideTheButtonsChangesNothing) {
    // The press lands at x = 105 + 25 = 130, level with the buttons but in the gap.
    click(105); // between "<" (50..100) and ">" (160..210)
    EXPECT_EQ(manager->current(), 0);
    expectAllPlaying("Teat_01");
}

TEST(PlayManagerTest, WithoutAPlayerGroupItReportsTheFault) {
    utilitiestest::Rig rig;
    rig.e.scene().createObject("PlayManager").addComponent<lanechase::PlayManager>();
    rig.frame();
    EXPECT_TRUE(rig.e.log().contains("EXCEPTION: PlayManager"));
}

} // namespace
