// Check boxes: toggling, exclusive groups reporting both changes, and the checkmark.
#include "tests/engine/ui/UiScene.h"

#include <gtest/gtest.h>

namespace {

using uitest::Listener;
using uitest::UiScene;

struct UiCheckBoxTest : ::testing::Test {
    UiScene s;
    std::vector<std::pair<std::string, bool>> changes;
    engine::UiCheckBox* on = nullptr;
    engine::UiCheckBox* off = nullptr;
    engine::GameObject* mark = nullptr;

    // Puts the check box and a Listener on the same object, with every Listener writing to the one
    // changes vector. Entries from different boxes therefore keep the order in which they were
    // reported. The anchor is the parent's middle, so at is an offset from its centre.
    engine::UiCheckBox& box(engine::GameObject& parent, const char* name, glm::vec2 at, int group) {
        auto& o = s.widget(parent, name, {80, 80}, {0.5f, 0.5f}, at);
        auto& b = o.addComponent<engine::UiCheckBox>();
        b.group = group;
        o.addComponent<Listener>().changes = &changes;
        return b;
    }
    void SetUp() override {
        auto& panel = s.widget(*s.anchor, "SettingsMenu", {400, 400});
        on = &box(panel, "On", {-100, 0}, 1);
        off = &box(panel, "Off", {100, 0}, 1);
        mark = &s.widget(off->gameObject(), "Checkmark", {40, 40});
        off->checkmark = mark;
        s.frame();
    }
    // Press and release land on the same point and each runs its own frame, so the box sees a full
    // click.
    void click(engine::UiCheckBox& b) {
        const glm::vec2 c = s.centreOf(b.gameObject());
        s.press(c);
        s.release(c);
    }
};

TEST_F(UiCheckBoxTest, CheckingOneBoxOfAGroupUnchecksItsPartnerAndReportsBoth) {
    on->setChecked(true);
    // Drops whatever setChecked reported, so the counts below cover the click alone.
    changes.clear();
    click(*off);
    EXPECT_TRUE(off->checked);
    EXPECT_FALSE(on->checked);
    ASSERT_EQ(changes.size(), 2u);
    // The order is part of the check: the partner's uncheck is reported before the clicked box's
    // own change.
    EXPECT_EQ(changes[0], (std::pair<std::string, bool>{"On", false}));
    EXPECT_EQ(changes[1], (std::pair<std::string, bool>{"Off", true}));
    EXPECT_TRUE(mark->activeSelf());

    changes.clear();
    click(*off);
    EXPECT_TRUE(off->checked) << "a checked box of a group stays checked";
    EXPECT_TRUE(changes.empty());

    click(*on);
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(UiCheckBoxTest, AnUngroupedBoxTogglesAndOtherGroupsAreLeftAlone) {
    auto& panel = *on->gameObject().parent();
    // Group 0 means no group: the second click unchecks this box, where a checked box of group 1
    // would stay checked.
    auto& alone = box(panel, "Alone", {0, 150}, 0);
    auto& swipe = box(panel, "Swipe", {0, -150}, 2);
    swipe.setChecked(true);
    on->setChecked(true);
    s.frame();
    changes.clear();
    click(alone);
    click(alone);
    EXPECT_FALSE(alone.checked);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<std::string, bool>{"Alone", true}));
    EXPECT_EQ(changes[1], (std::pair<std::string, bool>{"Alone", false}));
    EXPECT_TRUE(swipe.checked);
    EXPECT_TRUE(on->checked);
}

TEST_F(UiCheckBoxTest, AGroupReachesBoxesOnHiddenPanels) {
    on->setChecked(true);
    // The hidden box must still be found by its group, or both boxes would end up checked.
    on->gameObject().setActive(false);
    off->setChecked(true);
    EXPECT_FALSE(on->checked);
}

} // namespace
