/*
 * Checks a notice meant to be shown once: the handler shows its panel when the stored Policy value
 * is absent or 0, and leaves 1 behind. placeNotice hides the panel before attaching the handler,
 * so a panel visible after the first frame was shown by the handler. Further tests carry the value
 * over to a second engine through a file, leave the panel out, and close the panel by message.
 */
#include "game/setpieces/PolicyHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/setpieces/ClosePanel.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using lanechase::PolicyHandler;

// The handler and its hidden panel, as the notice template lays them out.
engine::GameObject& placeNotice(engine::Engine& e) {
    engine::GameObject& root = e.scene().createObject("PolicyNotice");
    engine::GameObject& panel = e.scene().createObject("Announcement", &root);
    panel.setActive(false);
    root.addComponent<PolicyHandler>()._announcement = &panel;
    return panel;
}

struct StoredPolicy {
    const char* name;
    std::optional<int> before; // "Policy" in the store at launch, none when absent
    bool shown;
};

class PolicyLaunch : public ::testing::TestWithParam<StoredPolicy> {};

TEST_P(PolicyLaunch, ShowsTheNoticeOnlyWhileItHasNotBeenShown) {
    const StoredPolicy c = GetParam();
    utilitiestest::Rig rig;
    // Stored before the handler is created, so the value is in place by its first frame.
    if (c.before) rig.e.store().setInt("Policy", *c.before);
    engine::GameObject& panel = placeNotice(rig.e);
    rig.frame();
    EXPECT_EQ(panel.activeSelf(), c.shown) << c.name;
    EXPECT_TRUE(rig.e.store().hasKey("Policy")) << c.name;
    EXPECT_EQ(rig.e.store().getInt("Policy", -1), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PolicyHandler, PolicyLaunch,
                         ::testing::Values(StoredPolicy{"first launch", std::nullopt, true},
                                           StoredPolicy{"recorded but never shown", 0, true},
                                           StoredPolicy{"already shown", 1, false}));

TEST(PolicyHandlerTest, TheShownNoticeIsRememberedInTheStoreFileForTheNextLaunch) {
    // Declared before both rigs so that it outlives them, since locals are destroyed in reverse
    // order and each store opens a file inside it.
    utilitiestest::TempDir dir("lanechase-policy");
    {
        // The inner block destroys the first engine before the second one opens the same file.
        utilitiestest::Rig first;
        ASSERT_TRUE(first.e.store().open(dir.path / "settings.db", first.e.log()));
        engine::GameObject& panel = placeNotice(first.e);
        first.frame();
        EXPECT_TRUE(panel.activeSelf());
        // The game ends without saving: the notice has still been recorded.
    }
    utilitiestest::Rig second;
    ASSERT_TRUE(second.e.store().open(dir.path / "settings.db", second.e.log()));
    engine::GameObject& panel = placeNotice(second.e);
    second.frame();
    EXPECT_FALSE(panel.activeSelf());
}

TEST(PolicyHandlerTest, WithoutAPanelItReportsTheFaultAndRecordsNothing) {
    utilitiestest::Rig rig;
    rig.e.scene().createObject("PolicyNotice").addComponent<PolicyHandler>();
    rig.frame();
    EXPECT_TRUE(rig.e.log().contains("EXCEPTION: PolicyHandler"));
    // Getting 0 and not the fallback -1 shows that the key exists by now but the notice is not
    // marked as shown, so the next launch would count as "recorded but never shown".
    EXPECT_EQ(rig.e.store().getInt("Policy", -1), 0);
}

TEST(PolicyHandlerTest, TheCloseControlHidesThePanelWhenSentClose) {
    utilitiestest::Rig rig;
    engine::GameObject& panel = placeNotice(rig.e);
    engine::GameObject& close = rig.e.scene().createObject("Close", &panel);
    close.addComponent<lanechase::ClosePanel>().panel = &panel;
    rig.frame();
    // The panel has to be up first, or the check after the message would pass without the message
    // doing anything.
    ASSERT_TRUE(panel.activeSelf());
    close.sendMessage("close");
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
