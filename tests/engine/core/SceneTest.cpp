/*
 * Checks the order in which a Scene runs component hooks frame by frame, and what happens when
 * objects are switched on or off or destroyed in between. Ticker components log a line from their
 * hooks, Switcher changes another object's active state from inside a hook, and the tests compare
 * the captured lines with the expected ones. The fixture registers its component types with
 * execution orders, and lower numbers run first. One test needs no fixture: it checks the bit mask
 * with which a class reports the hooks it overrides.
 */
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;

namespace {

// Writes "<label>.<hook>" for the tick hooks it has.
class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
public:
    std::string label = "t";
    void start() override { debugLog(label + ".start"); }
    void fixedUpdate() override { debugLog(label + ".fixed"); }
    void update() override { debugLog(label + ".update"); }
    void lateUpdate() override { debugLog(label + ".late"); }
    void onGUI(engine::GuiPass pass) override {
        // Logs in the Repaint pass alone, so other GUI passes in a frame add no lines and the
        // expected ".gui" lists hold one entry per component.
        if (pass == engine::GuiPass::Repaint) debugLog(label + ".gui");
    }
};

// Registered with an earlier execution order than Ticker.
class EarlyTicker : public Ticker {
    // Overrides nothing itself, so the mask it reports has to come from the hooks inherited from
    // Ticker.
    ENGINE_COMPONENT(EarlyTicker)
};

class Idle : public engine::Component {
    ENGINE_COMPONENT(Idle)
};

class OnlyUpdate : public engine::Component {
    ENGINE_COMPONENT(OnlyUpdate)
public:
    void update() override {}
};

class UpdateAndLate : public OnlyUpdate {
    // One hook is inherited and one is its own; the mask must hold both.
    ENGINE_COMPONENT(UpdateAndLate)
public:
    void lateUpdate() override {}
};

class GuiAndPause : public engine::Component {
    ENGINE_COMPONENT(GuiAndPause)
private:
    // The overrides are private on purpose of the test: detecting them must not depend on their
    // being accessible.
    void onGUI(engine::GuiPass) override {}
    void onApplicationPause(bool) override {}
};

// Switches another object on or off from one of its hooks.
class Switcher : public engine::Component {
    ENGINE_COMPONENT(Switcher)
public:
    // Must be set before the first frame, since the hooks use it without a null check.
    GameObject* target = nullptr;
    // Chooses the hook that does the switching: start when true, update when false.
    bool inStart = false;
    bool turnOn = true;
    void start() override {
        if (inStart) target->setActive(turnOn);
    }
    void update() override {
        if (!inStart) target->setActive(turnOn);
    }
};

struct SceneTest : ::testing::Test {
    Engine e;
    void SetUp() override {
        testsupport::quiet(e);
        // Within a phase Switcher (-10) runs before EarlyTicker (-5), and that before Ticker (0),
        // whatever the order of creation. The switch-off test depends on this.
        e.registry().add<Ticker>(0);
        e.registry().add<EarlyTicker>(-5);
        e.registry().add<Switcher>(-10);
    }
    // Turning capture off and on again empties the captured lines, so later checks see only what
    // is logged afterwards.
    void clearLog() {
        e.log().setCapture(false);
        e.log().setCapture(true);
    }
    // Returns the captured lines that end in the suffix, in the order they were logged. The size
    // is compared first so that the subtraction cannot wrap around for a line shorter than the
    // suffix.
    std::vector<std::string> lines(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& l : e.log().captured())
            if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }
};

TEST(SceneHooksTest, ClassesReportTheHooksTheyOverride) {
    using namespace engine;
    struct Case {
        const char* name;
        std::uint32_t got;
        std::uint32_t want;
    };
    // The mask does not cover start: Ticker overrides it too, yet only its fixed update, update,
    // late update and GUI bits are expected.
    const std::vector<Case> cases = {
        {"Idle", Idle{}.hooks(), 0},
        {"OnlyUpdate", OnlyUpdate{}.hooks(), HookUpdate},
        {"UpdateAndLate", UpdateAndLate{}.hooks(), HookUpdate | HookLateUpdate},
        {"GuiAndPause", GuiAndPause{}.hooks(), HookGui | HookApplicationPause},
        {"Ticker", Ticker{}.hooks(), HookFixedUpdate | HookUpdate | HookLateUpdate | HookGui},
        {"EarlyTicker", EarlyTicker{}.hooks(), HookFixedUpdate | HookUpdate | HookLateUpdate | HookGui},
        {"Journal", testsupport::Journal{}.hooks(), HookFixedUpdate | HookUpdate | HookLateUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST_F(SceneTest, EveryPhaseRunsInExecutionOrderThenCreationOrderAcrossLateJoins) {
    // The first argument serves only to carry the component type; its value is not used.
    auto add = [this](auto tag, const char* label) {
        using T = decltype(tag);
        e.scene().createObject(label).addComponent<T>().label = label;
    };
    add(Ticker{}, "a1");
    add(EarlyTicker{}, "b1");
    e.frame(0.02f);
    add(Ticker{}, "a2");
    add(EarlyTicker{}, "b2");
    e.scene().createObject("idle").addComponent<Idle>();
    add(Ticker{}, "a3");
    clearLog();
    e.frame(0.02f);
    // Execution order decides first and creation order second, so b2 comes before a1 although it
    // joined a frame later.
    const std::vector<std::string> order = {"b1", "b2", "a1", "a2", "a3"};
    for (const char* phase : {".fixed", ".update", ".late", ".gui"}) {
        std::vector<std::string> want;
        for (const auto& l : order) want.push_back(l + phase);
        EXPECT_EQ(lines(phase), want) << phase;
    }
    // a1 and b1 started in the first frame, whose lines were cleared, so only the three newcomers
    // start here.
    EXPECT_EQ(lines(".start"), (std::vector<std::string>{"b2.start", "a2.start", "a3.start"}));
}

TEST_F(SceneTest, ObjectSwitchedOnInAStartStartsBeforeTheFirstTick) {
    auto& target = e.scene().createObject("T");
    target.setActive(false);
    target.addComponent<Ticker>().label = "t";
    auto& s = e.scene().createObject("S").addComponent<Switcher>();
    s.target = &target;
    // The switch happens while starts are being run. T must still get its own start in that frame,
    // before the first fixed update, instead of waiting for the next frame.
    s.inStart = true;
    e.frame(0.02f);
    const auto& got = e.log().captured();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "t.start");
    EXPECT_EQ(got[1], "t.fixed");
}

TEST_F(SceneTest, ObjectSwitchedOffEarlierInAPhaseMissesTheRestOfIt) {
    auto& target = e.scene().createObject("T");
    target.addComponent<Ticker>().label = "t";
    auto& s = e.scene().createObject("S").addComponent<Switcher>();
    s.target = &target;
    s.turnOn = false;
    e.frame(0.02f);
    // Fixed update comes before update, so t.fixed is logged while T is still on. Switcher's
    // update then turns T off before Ticker's turn, which leaves the update and late lists empty.
    // S was created after T, so it is the execution order that puts it first.
    EXPECT_EQ(lines(".update"), std::vector<std::string>{}) << "the switcher runs first and turns it off";
    EXPECT_EQ(lines(".fixed"), std::vector<std::string>{"t.fixed"});
    EXPECT_TRUE(lines(".late").empty());
}

TEST_F(SceneTest, LongInactiveObjectStartsWhenSwitchedOnLater) {
    auto& target = e.scene().createObject("T");
    target.setActive(false);
    target.addComponent<Ticker>().label = "t";
    for (int i = 0; i < 5; ++i) e.frame(0.02f);
    // Not even start runs while the object is inactive; it is postponed until the object is
    // switched on.
    EXPECT_TRUE(e.log().captured().empty());
    target.setActive(true);
    e.frame(0.02f);
    EXPECT_EQ(e.log().captured(),
              (std::vector<std::string>{"t.start", "t.fixed", "t.update", "t.late", "t.gui"}));
}

TEST_F(SceneTest, ComponentDestroyedBeforeItJoinsNeverRuns) {
    auto& o = e.scene().createObject("O");
    e.frame(0.02f);
    auto& t = o.addComponent<Ticker>();
    // Destroyed between two frames, before the component has taken part in any, so even its start
    // must not run. The count of 0 shows that the scene has let go of it.
    e.scene().destroy(t);
    e.frame(0.02f);
    e.frame(0.02f);
    EXPECT_TRUE(e.log().captured().empty());
    EXPECT_EQ(e.scene().componentCount(), 0u);
}

TEST_F(SceneTest, DestroyedComponentsLeaveEveryPhaseWhileTheRestKeepTicking) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        auto& o = e.scene().createObject("o" + std::to_string(i));
        o.addComponent<Ticker>().label = "t" + std::to_string(i);
        objects.push_back(&o);
    }
    e.frame(0.02f);
    e.scene().destroy(*objects[1]);
    e.scene().destroy(*objects[4]);
    // Lets the scene handle the two destroyed objects before the log is cleared, so the checks
    // look at a later frame. Of 6 components 4 remain, still in creation order.
    e.frame(0.02f);
    clearLog();
    e.frame(0.02f);
    EXPECT_EQ(lines(".update"),
              (std::vector<std::string>{"t0.update", "t2.update", "t3.update", "t5.update"}));
    EXPECT_EQ(lines(".gui"), (std::vector<std::string>{"t0.gui", "t2.gui", "t3.gui", "t5.gui"}));
    EXPECT_EQ(e.scene().componentCount(), 4u);
}

} // namespace
