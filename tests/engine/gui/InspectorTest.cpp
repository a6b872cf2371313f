/*
 * Drives the inspector overlay with simulated F1 presses and pointer taps, and judges it by its
 * visibility, its selection and the frame's vertex count. Each test has its own headless engine:
 * input is set between frames and its effect is read after a frame has run. FieldZoo supplies
 * fields to show, ButtonPanel counts the clicks that get past the overlay, and SlowLoop supplies
 * known minimum times.
 */
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/SceneTreeRows.h"
#include "tests/engine/gui/GuiTestComponents.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class Mood { calm, angry };
// This specialisation has to stand before the code that passes a Mood to Fields, and in the
// namespace of the template itself.
template <> struct EnumNames<Mood> {
    static constexpr std::array<EnumEntry, 2> entries{{{"calm", 0}, {"angry", 1}}};
};

namespace testing {
namespace {

struct Pair {
    int a = 1;
    float b = 2;
    void reflect(Fields& f) {
        f("a", a);
        f("b", b);
    }
};

// A field of every kind the inspector shows.
class FieldZoo : public Component {
    ENGINE_COMPONENT(FieldZoo)
public:
    int count = 3;
    float speed = 1.5f;
    bool on = true;
    std::string title = "zoo";
    glm::vec2 v2{1, 2};
    glm::vec3 v3{1, 2, 3};
    glm::vec4 v4{1, 2, 3, 4};
    Mood mood = Mood::angry;
    GameObject* target = nullptr;
    FieldZoo* other = nullptr;
    std::vector<int> list{1, 2, 3};
    std::array<float, 2> fixed{0.5f, 0.25f};
    Pair pair;
    std::vector<Pair> pairs{Pair{}, Pair{}};

    void reflect(Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("on", on, Access::Private);
        f("title", title);
        f("v2", v2);
        f("v3", v3);
        f("v4", v4);
        f("mood", mood);
        f("target", target);
        f("other", other);
        f("list", list);
        f("fixed", fixed);
        f("pair", pair);
        f("pairs", pairs);
    }
};

// Spends wall-clock time in the frame and in each physics tick.
class SlowLoop : public Component {
    ENGINE_COMPONENT(SlowLoop)
public:
    // sleep_for waits at least the time asked for, so 6 and 3 are lower bounds that the timing
    // test can rely on.
    void update() override { std::this_thread::sleep_for(std::chrono::milliseconds(6)); }
    void fixedUpdate() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

// Press and release each get a frame of their own, so the next call is seen as a new press, and
// the summary read afterwards is of a frame drawn in the new state.
void pressF1(GuiTestEngine& t) {
    t.e.input().keyDown(Key::F1);
    t.frame();
    t.e.input().keyUp(Key::F1);
    t.frame();
}

TEST(InspectorTest, f1TogglesTheOverlay) {
    GuiTestEngine t;
    GuiSystem& system = guiSystem(t.e);
    t.frame();
    EXPECT_FALSE(system.inspectorVisible());
    EXPECT_EQ(system.lastDrawSummary().vertices, 0);

    pressF1(t);
    EXPECT_TRUE(system.inspectorVisible());
    EXPECT_GT(system.lastDrawSummary().vertices, 0);

    // Holding the key does not flicker it.
    t.e.input().keyDown(Key::F1);
    for (int i = 0; i < 5; ++i) t.frame();
    t.e.input().keyUp(Key::F1);
    t.frame();
    EXPECT_FALSE(system.inspectorVisible());
    EXPECT_EQ(system.lastDrawSummary().vertices, 0);
}

TEST(InspectorTest, treeRowsListTheSceneInOrderWithDepth) {
    GuiTestEngine t;
    GameObject& o = t.e.scene().createObject("o");
    GameObject& c = t.e.scene().createObject("c", &o);
    t.e.scene().createObject("g g", &c);
    t.e.scene().createObject("d", &o);
    t.e.scene().createObject("p").setActive(false);
    // Children come before their parent's next sibling, and each level adds two spaces: "g g" lies
    // two levels down and gets four.
    EXPECT_EQ(sceneTreeRows(t.e.scene()),
              (std::vector<std::string>{"o", "  c", "    g g", "  d", "p (inactive)"}));
}

TEST(InspectorTest, showsTheSelectedObjectsFieldsOfEveryKind) {
    GuiTestEngine t;
    GameObject& o = t.e.scene().createObject("o");
    auto& zoo = o.addComponent<FieldZoo>();
    // Both references lead back to what is being shown, so the inspector has to display them
    // without following them, or it would never finish.
    zoo.target = &o;
    zoo.other = &zoo;
    t.e.scene().createObject("child", &o);
    GuiSystem& system = guiSystem(t.e);
    pressF1(t);
    ASSERT_TRUE(system.inspectorVisible());
    // The baseline with the overlay open and nothing selected; the field rows must add vertices to
    // it.
    const int treeOnly = system.lastDrawSummary().vertices;

    system.inspector().select(&o);
    for (int i = 0; i < 3; ++i) t.frame();
    EXPECT_EQ(system.inspector().selected(), &o);
    EXPECT_GT(system.lastDrawSummary().vertices, treeOnly);
    // Showing fields changes nothing.
    EXPECT_EQ(zoo.count, 3);
    EXPECT_EQ(zoo.mood, Mood::angry);
    EXPECT_EQ(zoo.title, "zoo");
}

TEST(InspectorTest, aDestroyedSelectionIsDropped) {
    GuiTestEngine t;
    GameObject& o = t.e.scene().createObject("o");
    o.addComponent<FieldZoo>();
    GuiSystem& system = guiSystem(t.e);
    pressF1(t);
    system.inspector().select(&o);
    t.frame();
    ASSERT_EQ(system.inspector().selected(), &o);
    t.e.scene().destroy(o);
    // Within these two frames the inspector must let go of its pointer, which would otherwise
    // outlive the object.
    t.frame();
    t.frame();
    EXPECT_EQ(system.inspector().selected(), nullptr);
}

TEST(InspectorTest, theOverlayTakesClicksMeantForButtonsBeneathIt) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    // The overlay opens over the right half of the screen, from the top.
    panel.rects = {{700, 300, 200, 100}};
    const auto tap = [&] {
        t.e.input().pointerDown(t.fromTop(800, 350));
        t.frame();
        t.e.input().pointerUp(t.fromTop(800, 350));
        t.frame();
    };
    t.frame();
    tap();
    EXPECT_EQ(panel.clicks[0], 1);
    pressF1(t);
    tap();
    EXPECT_EQ(panel.clicks[0], 1);
    pressF1(t);
    tap();
    EXPECT_EQ(panel.clicks[0], 2);
}

TEST(InspectorTest, measuresTheFrameAndThePhysicsTicks) {
    GuiTestEngine t;
    t.e.scene().createObject("slow").addComponent<SlowLoop>();
    GuiSystem& system = guiSystem(t.e);
    t.e.frame(0.04f); // two physics ticks
    // The frame sleeps 6 ms in update() and 3 ms in each of the two ticks, at least 12 ms in all.
    EXPECT_GE(system.lastTickMs(), 3.0);
    EXPECT_GE(system.lastFrameMs(), 6.0 + 2 * 3.0);
    EXPECT_LT(system.lastTickMs(), system.lastFrameMs());
}

} // namespace
} // namespace testing
} // namespace engine
