/*
 * Feeds press, move and release events to a swipe recogniser through real engine frames and checks
 * the command that comes out. A stroke counts once it is longer than a fifteenth of the screen
 * width, and its larger axis picks the command; an exact diagonal picks none. The command then
 * waits in the component until getSwipeDirection reads and clears it, or a new press drops it.
 * Tests that must look without clearing read the component's fields through reflection instead.
 * The fixture holds one engine and one component, and its helpers run one frame per pointer event,
 * so the order of calls is the order of ticks.
 */
#include "game/runner/SwipeControlsCS.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/common/GameComponents.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

using lanechase::SwipeControlsCS;
using Dir = SwipeControlsCS::SwipeDirection;

constexpr float kFrame = 1.0f / 60.0f;
// Middle of the 1080 by 1920 screen set in SetUp; the longest offsets used here, 400 pixels on an
// axis, still end on the screen.
const glm::vec2 kCentre{540, 960};

// Looks the field up by its reflected name. An unknown name fails the test but returns 0 instead
// of dereferencing null. The cast is unchecked, so the named field must really be a float.
float floatField(SwipeControlsCS& swipe, std::string_view name) {
    engine::FieldList fields;
    swipe.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? *static_cast<float*>(f->ptr) : 0.0f;
}

// Works as floatField does, for int fields. The fallback of -1 differs from the 0 and 1 expected
// of iTouchStateFlag, so a missing field can't pass for a valid state.
int intField(SwipeControlsCS& swipe, std::string_view name) {
    engine::FieldList fields;
    swipe.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? *static_cast<int*>(f->ptr) : -1;
}

// What waits to be collected, read without collecting it.
Dir waiting(SwipeControlsCS& swipe) {
    engine::FieldList fields;
    swipe.reflect(fields);
    const engine::FieldRef* f = fields.find("sSwipeDirection");
    EXPECT_NE(f, nullptr);
    // The value is read through the field's own enum accessor, not by casting the pointer. Calling
    // getSwipeDirection here would clear the command and change what the rest of the test sees.
    return f ? static_cast<Dir>(f->enumGet(f->ptr)) : Dir::Null;
}

// Each test gets a fresh engine with one swipe component. The component pointer is valid only
// after SetUp and belongs to the scene.
struct SwipeTest : ::testing::Test {
    engine::Engine e;
    SwipeControlsCS* swipe = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        // Both registrations come before the component is created, and the screen size is set
        // before the first frame. A width of 1080 gives a threshold of 1080 / 15 = 72 pixels.
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        e.app().screen.width = 1080;
        e.app().screen.height = 1920;
        swipe = &e.scene().createObject("Player").addComponent<SwipeControlsCS>();
        e.frame(kFrame);
    }

    // The event is queued first and the frame then lets the component see it. Two events without a
    // frame between them would reach the same tick.
    void press(glm::vec2 at) {
        e.input().pointerDown(at);
        e.frame(kFrame);
    }
    void move(glm::vec2 to) {
        e.input().pointerMove(to);
        e.frame(kFrame);
    }
    void release(glm::vec2 at) {
        e.input().pointerUp(at);
        e.frame(kFrame);
    }
    // A finger pressed at the centre, moved by `by` over one frame and lifted on the next.
    void stroke(glm::vec2 by) {
        press(kCentre);
        move(kCentre + by);
        release(kCentre + by);
    }
};

// The offset is in pixels with y growing upwards, so {0, 300} is a Jump and {0, -300} a Duck.
struct StrokeCase {
    const char* name;
    glm::vec2 by;
    Dir expected;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

class SwipeStrokeTest : public SwipeTest, public ::testing::WithParamInterface<StrokeCase> {};

// By the time of the first read the finger has already lifted, so this also shows that the release
// tick leaves a recognised command in place.
TEST_P(SwipeStrokeTest, ClassifiesTheStroke) {
    stroke(GetParam().by);
    EXPECT_EQ(swipe->getSwipeDirection(), GetParam().expected);
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Null) << "collecting clears the command";
}

// The screen is 1080 wide, so strokes of 72 pixels or less do nothing.
INSTANTIATE_TEST_SUITE_P(
    Strokes, SwipeStrokeTest,
    ::testing::Values(
        StrokeCase{"Tap", {0, 0}, Dir::Null}, StrokeCase{"RightAtThreshold", {72, 0}, Dir::Null},
        StrokeCase{"RightJustOverThreshold", {72.5f, 0}, Dir::Right},
        StrokeCase{"UpAtThreshold", {0, 72}, Dir::Null},
        StrokeCase{"UpJustOverThreshold", {0, 72.5f}, Dir::Jump},
        StrokeCase{"LeftAtThreshold", {-72, 0}, Dir::Null},
        StrokeCase{"DownJustOverThreshold", {0, -72.5f}, Dir::Duck},
        StrokeCase{"Right", {300, 0}, Dir::Right}, StrokeCase{"Left", {-300, 0}, Dir::Left},
        StrokeCase{"Up", {0, 300}, Dir::Jump}, StrokeCase{"Down", {0, -300}, Dir::Duck},
        StrokeCase{"UpRight45", {100, 100}, Dir::Null}, StrokeCase{"UpLeft45", {-100, 100}, Dir::Null},
        StrokeCase{"DownRight45", {100, -100}, Dir::Null}, StrokeCase{"DownLeft45", {-100, -100}, Dir::Null},
        StrokeCase{"FlatterUpRight", {100, 99}, Dir::Right},
        StrokeCase{"SteeperUpRight", {99, 100}, Dir::Jump},
        StrokeCase{"FlatterUpLeft", {-100, 99}, Dir::Left},
        StrokeCase{"SteeperUpLeft", {-99, 100}, Dir::Jump},
        StrokeCase{"FlatterDownRight", {100, -99}, Dir::Right},
        StrokeCase{"SteeperDownRight", {99, -100}, Dir::Duck},
        StrokeCase{"FlatterDownLeft", {-100, -99}, Dir::Left},
        StrokeCase{"SteeperDownLeft", {-99, -100}, Dir::Duck}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

// The press tick already measures a stroke, from the press point to itself. Its length of 0 is
// below the threshold, so no command appears and the state flag stays at 1, which means the finger
// is still being followed.
TEST_F(SwipeTest, PressTickEvaluatesAZeroStrokeAndTracks) {
    press(kCentre);
    EXPECT_EQ(waiting(*swipe), Dir::Null);
    EXPECT_EQ(intField(*swipe, "iTouchStateFlag"), 1);
    EXPECT_EQ(floatField(*swipe, "fDistance"), 0.0f);
    EXPECT_EQ(floatField(*swipe, "fInitialX"), kCentre.x);
    EXPECT_EQ(floatField(*swipe, "fInitialY"), kCentre.y);
}

TEST_F(SwipeTest, RecognisesWhileTheFingerIsStillMoving) {
    press(kCentre);
    move(kCentre + glm::vec2{40, 0});
    EXPECT_EQ(waiting(*swipe), Dir::Null) << "40 pixels is not yet a stroke";
    // The offset is measured from the press point, not from the previous move. Here the slope is
    // 50 / 100 = 0.5 and the length sqrt(100² + 50²) = 111.803, over 72 and flatter than 45
    // degrees, so the result is Right and tracking ends before the finger lifts.
    move(kCentre + glm::vec2{100, 50});
    EXPECT_EQ(intField(*swipe, "iTouchStateFlag"), 0);
    EXPECT_FLOAT_EQ(floatField(*swipe, "inputX"), 100);
    EXPECT_FLOAT_EQ(floatField(*swipe, "inputY"), 50);
    EXPECT_FLOAT_EQ(floatField(*swipe, "slope"), 0.5f);
    EXPECT_NEAR(floatField(*swipe, "fDistance"), 111.803f, 1e-3f);
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Right);
}

// With no sideways movement the slope is -200 / 0, which in IEEE floats is minus infinity. It
// still compares as steeper than 1, so a vertical stroke needs no case of its own and the sign
// tells Duck from Jump.
TEST_F(SwipeTest, VerticalStrokeHasAnInfiniteSlopeOfItsSign) {
    press(kCentre);
    move(kCentre + glm::vec2{0, -200});
    EXPECT_EQ(floatField(*swipe, "slope"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Duck);
}

// No move event comes between press and release, so the release tick is the only one that sees the
// 200 pixels. If the release ended tracking first, a flick this quick would be lost.
TEST_F(SwipeTest, ReleasePositionIsEvaluatedBeforeTheReleaseIsNoted) {
    press(kCentre);
    release(kCentre + glm::vec2{-200, 10});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Left);
}

TEST_F(SwipeTest, ASpentStrokeGivesNothingMoreUntilANewPress) {
    press(kCentre);
    move(kCentre + glm::vec2{200, 0});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Right);
    // These moves would count as Jump or Left if tracking were still on. The first recognised
    // stroke has ended it, and only the press inside the later stroke call starts it again.
    move(kCentre + glm::vec2{200, 400});
    move(kCentre + glm::vec2{-300, 400});
    release(kCentre + glm::vec2{-300, 400});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Null);
    stroke({0, 200});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Jump);
}

// Length alone doesn't spend a stroke. At {400, 400} the finger is far past the threshold but
// neither axis is larger, so tracking goes on and only the release sets the flag to 0.
TEST_F(SwipeTest, FortyFiveDegreeStrokeGivesNothingOnAnyTick) {
    press(kCentre);
    for (float d : {50.0f, 100.0f, 200.0f, 400.0f}) {
        move(kCentre + glm::vec2{d, d});
        EXPECT_EQ(waiting(*swipe), Dir::Null) << d;
        EXPECT_EQ(intField(*swipe, "iTouchStateFlag"), 1) << "still tracking at " << d;
    }
    release(kCentre + glm::vec2{400, 400});
    EXPECT_EQ(intField(*swipe, "iTouchStateFlag"), 0);
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Null);
}

// Frames passing without input don't expire a command, so a reader that polls late still gets it.
TEST_F(SwipeTest, UncollectedCommandWaitsUntilCollected) {
    stroke({0, -200});
    for (int i = 0; i < 5; ++i) e.frame(kFrame);
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Duck);
}

// The command is dropped on the press tick itself, before the new stroke has any length.
TEST_F(SwipeTest, ANewPressDropsAnUncollectedCommand) {
    stroke({0, -200});
    press(kCentre);
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Null);
}

TEST_F(SwipeTest, ALaterStrokeOverwritesAnUncollectedOne) {
    stroke({-200, 0});
    stroke({0, 200});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Jump);
}

TEST_F(SwipeTest, ThresholdFollowsTheScreenWidth) {
    // The width is changed after the component has started, so the threshold must come from the
    // current width: 540 / 15 = 36 lets 40 pixels through, while 1080 / 15 = 72 rejects the same
    // stroke.
    e.app().screen.width = 540;
    stroke({40, 0});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Right) << "36 pixels is the minimum on a 540-wide screen";
    e.app().screen.width = 1080;
    stroke({40, 0});
    EXPECT_EQ(swipe->getSwipeDirection(), Dir::Null);
}

} // namespace
