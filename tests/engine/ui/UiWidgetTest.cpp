// Placing widgets: anchors, stretching and the screen fit at portrait and landscape sizes.
#include "tests/engine/ui/UiScene.h"

#include <gtest/gtest.h>

namespace {

using uitest::UiScene;

// One screen size with the scale and extent expected for it. The scale is the smaller of width /
// 540 and height / 960, and uiSize is the screen's pixels divided by that scale.
struct ScreenCase {
    const char* name;
    int width, height;
    float pixelsPerUnit; // the 540 x 960 layout fitted into the screen
    glm::vec2 uiSize;    // the whole screen in UI units
};

class UiScreenFitTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(UiScreenFitTest, TheLayoutFitsAndEdgeAnchorsFollowTheRealEdges) {
    const ScreenCase& c = GetParam();
    UiScene s(c.width, c.height);
    // One widget in the middle and two in opposite corners: the corner ones show that anchors
    // follow the real screen edges and not those of a centred 540 x 960 area.
    auto& centred = s.widget(*s.anchor, "Panel", {400, 600});
    auto& topRight = s.widget(*s.anchor, "Coins", {120, 40}, {1, 1}, {-10, -10});
    auto& bottomLeft = s.widget(*s.anchor, "Pause", {80, 80}, {0, 0});
    s.frame();

    EXPECT_NEAR(s.root->pixelsPerUnit(), c.pixelsPerUnit, 1e-4f);
    const auto whole = s.root->screen();
    EXPECT_NEAR(whole.extent().x, c.uiSize.x, 0.01f);
    EXPECT_NEAR(whole.extent().y, c.uiSize.y, 0.01f);

    const auto panel = centred.getComponent<engine::UiWidget>()->screenRect();
    EXPECT_NEAR(panel.centre().x, c.width / 2.0f, 0.01f);
    EXPECT_NEAR(panel.centre().y, c.height / 2.0f, 0.01f);
    EXPECT_NEAR(panel.extent().x, 400 * c.pixelsPerUnit, 0.01f);

    const auto coins = topRight.getComponent<engine::UiWidget>()->screenRect();
    // Offsets are in UI units and screenRect is in pixels, so the inset grows with the scale. On
    // the 1080 x 2400 screen, 10 units are 20 pixels and the right edge lies at 1060.
    EXPECT_NEAR(coins.max.x, c.width - 10 * c.pixelsPerUnit, 0.01f);
    EXPECT_NEAR(coins.max.y, c.height - 10 * c.pixelsPerUnit, 0.01f);
    const auto pause = bottomLeft.getComponent<engine::UiWidget>()->screenRect();
    EXPECT_NEAR(pause.min.x, 0, 0.01f);
    EXPECT_NEAR(pause.min.y, 0, 0.01f);
}

// For 1080 x 2400 the ratios are 2 and 2.5, so the scale is 2 and the height becomes 1200 units.
// For 1280 x 720 they are about 2.37 and 0.75, so the height decides and the width grows to about
// 1707 units.
INSTANTIATE_TEST_SUITE_P(Screens, UiScreenFitTest,
                         ::testing::Values(ScreenCase{"Portrait", 540, 960, 1, {540, 960}},
                                           ScreenCase{"TallPortrait", 1080, 2400, 2, {540, 1200}},
                                           ScreenCase{"Landscape", 1280, 720, 0.75f, {1280 / 0.75f, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiWidgetTest, StretchSpansTheParentLessTheInsetAndChildrenPlaceInsideTheirParent) {
    UiScene s;
    auto& panel = s.widget(*s.anchor, "Panel", {300, 400}, {0.5f, 0.5f}, {20, 0});
    // On a stretched axis the size is added to the parent's length, so -40 makes the bar 300 - 40
    // = 260 wide. The other axis keeps its plain height of 50.
    auto& bar = s.widget(panel, "Bar", {-40, 50}, {0.5f, 1});
    bar.getComponent<engine::UiWidget>()->stretch = {1, 0};
    s.frame();
    const auto r = bar.getComponent<engine::UiWidget>()->rect();
    // Here rect is in UI units measured from the screen's centre. The panel, shifted by 20, spans
    // -130 to 170, and an inset of 20 on each side leaves -110 to 150. The bar hangs from the
    // panel's top at 200 down to 150.
    EXPECT_FLOAT_EQ(r.min.x, 20 - 150 + 20);
    EXPECT_FLOAT_EQ(r.max.x, 20 + 150 - 20);
    EXPECT_FLOAT_EQ(r.max.y, 200);
    EXPECT_FLOAT_EQ(r.min.y, 150);
}

TEST(UiWidgetTest, WidgetsLieInFrontOfTheUiCameraWhereItDrawsThem) {
    UiScene s(1280, 720);
    auto& corner = s.widget(*s.anchor, "Corner", {100, 100}, {1, 0});
    auto& child = s.widget(corner, "Child", {10, 10});
    s.frame();
    auto* cam = s.rootObject->getComponentInChildren<engine::Camera>(true);
    ASSERT_NE(cam, nullptr);
    // UiScene adds a bare Camera and sets neither its projection nor its layers, so these values
    // do not come from the test's own setup.
    EXPECT_EQ(cam->projection, engine::CameraProjection::Orthographic);
    EXPECT_TRUE(cam->drawsLayer(5));
    EXPECT_FALSE(cam->drawsLayer(0));
    EXPECT_EQ(child.layer(), 5) << "the tree draws on the root's layer";
    // Compares two separate paths to the same pixel: the object's world position seen through the
    // camera, and the rectangle worked out by the layout. If they differed, a widget would be
    // drawn away from its screenRect.
    const glm::vec3 p = cam->worldToScreenPoint(corner.transform().position());
    const auto expected = corner.getComponent<engine::UiWidget>()->screenRect().centre();
    EXPECT_NEAR(p.x, expected.x, 0.5f);
    EXPECT_NEAR(p.y, expected.y, 0.5f);
    EXPECT_NEAR(p.z, s.root->planeDistance, 0.5f);
    const glm::vec3 q = cam->worldToScreenPoint(child.transform().position());
    EXPECT_LT(q.z, p.z) << "a child lies nearer the camera than its parent, so it is drawn over it";
}

TEST(UiWidgetTest, ASliderFillsItsBarToItsValue) {
    UiScene s;
    auto& bar = s.widget(*s.anchor, "Progress Bar", {200, 20});
    // The fill starts with no size and a centred anchor, so the extent checked below has to come
    // from the slider.
    auto& fill = s.widget(bar, "Fill", {0, 0});
    auto& slider = bar.addComponent<engine::UiSlider>();
    slider.fill = &fill;
    // The left edge stays at -100 while the right edge follows the value: 0.25 gives -50 and 1
    // gives 100. A value of 1.5 is held to a full bar and also ends at 100.
    for (float v : {0.0f, 0.25f, 1.0f, 1.5f}) {
        slider.value = v;
        s.frame();
        const auto r = fill.getComponent<engine::UiWidget>()->rect();
        EXPECT_FLOAT_EQ(r.min.x, -100) << v;
        EXPECT_FLOAT_EQ(r.max.x, -100 + 200 * std::min(v, 1.0f)) << v;
        EXPECT_FLOAT_EQ(r.extent().y, 20) << v;
    }
}

} // namespace
