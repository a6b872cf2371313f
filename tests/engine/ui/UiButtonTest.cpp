// Buttons: clicks on release inside, presses that slide off, hidden trees, keyboard focus and looks.
#include "tests/engine/ui/UiScene.h"

#include <gtest/gtest.h>

namespace {

using uitest::Listener;
using uitest::UiScene;

// A component a button's authored call reaches by method name.
class Target : public engine::Component {
    ENGINE_COMPONENT(Target)
public:
    int opened = 0;
    void awake() override {
        // Ties the text "open" to this object. Authored calls hold only a GameObject and a name,
        // so the name must match exactly.
        defineMethod("open", [this] { ++opened; });
    }
};

struct UiButtonTest : ::testing::Test {
    UiScene s;
    engine::GameObject* panel = nullptr;
    engine::GameObject* play = nullptr;
    Listener* listener = nullptr;
    engine::UiButton* button = nullptr;

    // Builds a panel with one button that has an image and a listener. Tests add their own widgets
    // to it and then call s.frame() themselves.
    void SetUp() override {
        panel = &s.widget(*s.anchor, "MainMenu", {400, 600});
        play = &s.widget(*panel, "Button_TapToPlay", {200, 80}, {0.5f, 0.5f}, {0, 100});
        play->addComponent<engine::UiImage>();
        button = &play->addComponent<engine::UiButton>();
        listener = &play->addComponent<Listener>();
        // A frame has to run after widgets are added, before a test asks for their place or taps
        // them.
        s.frame();
    }
};

TEST_F(UiButtonTest, AClickIsAPressAndAReleaseInsideDeliveredOnRelease) {
    const glm::vec2 c = s.centreOf(*play);
    s.press(c);
    EXPECT_EQ(listener->clicks, 0) << "nothing happens on the press";
    // Still inside: the button is 200 by 80, so its edges lie 100 and 40 from the centre. Moving
    // within it does not end the press.
    s.moveTo(c + glm::vec2(60, 20));
    EXPECT_EQ(listener->clicks, 0);
    s.release(c + glm::vec2(60, 20));
    EXPECT_EQ(listener->clicks, 1);
    // The click is counted by the button itself and by a separate component on the same object, so
    // both ways of hearing about it are covered.
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(UiButtonTest, APressThatSlidesOffOrStartsOutsideIsNoClick) {
    const glm::vec2 c = s.centreOf(*play);
    s.press(c);
    // 300 from the centre is far beyond the button's half height of 40.
    s.moveTo(c + glm::vec2(0, 300));
    s.release(c + glm::vec2(0, 300));
    EXPECT_EQ(listener->clicks, 0) << "slid off";

    s.press(c + glm::vec2(0, 300));
    s.moveTo(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 0) << "pressed elsewhere, released on the button";
}

TEST_F(UiButtonTest, AHiddenTreeOrADisabledButtonTakesNoClick) {
    const glm::vec2 c = s.centreOf(*play);
    // Only the panel is switched off; the button's own flag stays on, so the state of its parents
    // must count.
    panel->setActive(false);
    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_EQ(s.root->hit(c), nullptr);

    panel->setActive(true);
    // The button is still shown here, and only its own switch keeps the click away.
    button->interactable = false;
    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_EQ(button->look(), engine::UiSelectable::Look::Disabled);

    button->interactable = true;
    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 1) << "shown again, it answers again";
}

TEST_F(UiButtonTest, TheTopmostButtonTakesTheClickAndAuthoredCallsReachTheirTarget) {
    // Same place as the first button but added later, so it lies on top, and its 100 by 100 area
    // covers the centre that gets tapped.
    auto& over = s.widget(*panel, "Over", {100, 100}, {0.5f, 0.5f}, {0, 100});
    auto& overButton = over.addComponent<engine::UiButton>();
    auto& overListener = over.addComponent<Listener>();
    auto& target = s.e.scene().createObject("Target").addComponent<Target>();
    overButton.onClick.push_back({&target.gameObject(), "open"});
    // No such method is defined on the target. The call must end in a log message and not stop the
    // click or the valid call before it.
    overButton.onClick.push_back({&target.gameObject(), "nosuch"});
    s.frame();
    const glm::vec2 c = s.centreOf(*play);
    s.press(c);
    s.release(c);
    EXPECT_EQ(overListener.clicks, 1);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_EQ(target.opened, 1);
    EXPECT_TRUE(s.e.log().contains("nosuch")) << "a call nobody answers is reported";
}

TEST_F(UiButtonTest, LooksFollowHoverPressAndSlideOff) {
    auto* renderer = play->getComponent<engine::MeshRenderer>();
    // SetUp adds only a UiImage, never a MeshRenderer. ASSERT, because the pointer is used below.
    ASSERT_NE(renderer, nullptr) << "an image brings its renderer";
    const glm::vec2 c = s.centreOf(*play);
    s.moveTo(c);
    EXPECT_EQ(button->look(), engine::UiSelectable::Look::Hover);
    s.press(c);
    EXPECT_EQ(button->look(), engine::UiSelectable::Look::Pressed);
    EXPECT_EQ(renderer->material.colour, button->pressedColour);
    // The button is still held down, yet off the widget it must look normal: letting go here would
    // not click.
    s.moveTo(c + glm::vec2(0, 300));
    EXPECT_EQ(button->look(), engine::UiSelectable::Look::Normal);
    EXPECT_EQ(renderer->material.colour, button->normalColour);
    s.release(c + glm::vec2(0, 300));
}

TEST_F(UiButtonTest, TabMovesTheFocusOverTheShownButtonsAndReturnPressesIt) {
    auto& second = s.widget(*panel, "Button_Settings", {200, 80}, {0.5f, 0.5f}, {0, -100});
    second.addComponent<engine::UiButton>();
    auto& secondListener = second.addComponent<Listener>();
    auto& hidden = s.widget(*s.anchor, "PauseMenu", {100, 100});
    hidden.addComponent<engine::UiButton>();
    // Hidden from the start, so the focus order consists of the two shown buttons only.
    hidden.setActive(false);
    s.frame();

    s.key(engine::Key::Return);
    // The sum catches a click on either button.
    EXPECT_EQ(listener->clicks + secondListener.clicks, 0) << "no focus until Tab";
    s.key(engine::Key::Tab);
    EXPECT_EQ(s.root->focused(), button);
    s.key(engine::Key::Down);
    EXPECT_EQ(s.root->focused(), second.getComponent<engine::UiButton>());
    s.key(engine::Key::Down);
    EXPECT_EQ(s.root->focused(), button) << "wraps around, skipping the hidden panel";
    // From the first button, Up wraps backwards to the second, which is why Return must click that
    // one.
    s.key(engine::Key::Up);
    s.key(engine::Key::Return);
    EXPECT_EQ(secondListener.clicks, 1);
    EXPECT_EQ(listener->clicks, 0);

    panel->setActive(false);
    // The focus is looked at after a frame has run with the panel hidden.
    s.frame();
    EXPECT_EQ(s.root->focused(), nullptr) << "the focus goes with its panel";
}

} // namespace

TEST_F(UiButtonTest, WhileAnOverlayIsShownTheTreeTakesNoTapOrKey) {
    auto& notice = s.e.scene().createObject("Notice");
    // The list may hold null entries, which have to be skipped; the one real overlay is enough to
    // block input.
    s.root->overlays = {nullptr, &notice};
    const glm::vec2 c = s.centreOf(*play);

    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 0) << "a tap on the overlay does not reach the button under it";
    // The keys that would focus and click a button must do nothing either, and no focus may be
    // left behind.
    s.key(engine::Key::Tab);
    s.key(engine::Key::Return);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_EQ(s.root->focused(), nullptr);

    // A press begun under the overlay and released after it closed is no click either.
    s.press(c);
    notice.setActive(false);
    s.release(c);
    EXPECT_EQ(listener->clicks, 0);

    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 1) << "with the overlay hidden the tree answers again";
    auto& holder = s.e.scene().createObject("Holder");
    auto& inner = s.e.scene().createObject("Inner", &holder);
    // Replaces the list, so the first notice no longer counts. The inner object stays active
    // itself and is hidden only through its holder.
    s.root->overlays = {&inner};
    holder.setActive(false);
    s.press(c);
    s.release(c);
    EXPECT_EQ(listener->clicks, 2) << "an overlay counts as shown only when its parents are";
}

TEST_F(UiButtonTest, LaterWidgetsLieNearerTheCameraThanEarlierOnesAtAnyDepth) {
    // Siblings at the same depth: the later one must be drawn over the earlier one.
    auto& badge = s.widget(*panel, "CoinBadge", {200, 56}, {0.5f, 0.5f}, {0, 250});
    badge.addComponent<engine::UiImage>();
    auto& coin = s.widget(badge, "Coin", {36, 36});
    coin.addComponent<engine::UiImage>();
    auto& text = s.widget(*panel, "Text_Currency", {140, 56}, {0.5f, 0.5f}, {24, 250});
    text.addComponent<engine::UiLabel>().text = "1234";
    s.frame();
    auto* cam = s.rootObject->getComponentInChildren<engine::Camera>(true);
    // The z of a screen point is its depth in front of the camera, so a smaller value is nearer
    // and gets drawn over a larger one.
    const auto distance = [&](const engine::GameObject& o) {
        return cam->worldToScreenPoint(o.transform().position()).z;
    };
    EXPECT_LT(distance(*play), distance(*panel));
    EXPECT_LT(distance(badge), distance(*play));
    EXPECT_LT(distance(coin), distance(badge));
    // The expected order is that of a walk through the tree: panel, play, badge, coin, text. Depth
    // by nesting level alone would fail, since the coin is one level deeper than the text and
    // would end up in front of it.
    EXPECT_LT(distance(text), distance(coin)) << "a later sibling lies over an earlier sibling's child";
}
