/*
 * Pins down the order in which components are prepared, woken, enabled, started, ticked, disabled
 * and destroyed. Journal components write a line such as "j.awake" to the engine's log for these
 * events, and the tests compare the captured lines with the expected sequence. The cases cover
 * batches, inactive parents, deferred destruction, capped fixed steps, scene reloads and
 * templates. Since the log only grows, some tests switch capture off and on to clear it midway.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/Journal.h"

#include <gtest/gtest.h>
#include <memory>

using engine::Engine;
using engine::GameObject;
using testsupport::Journal;

namespace {

std::vector<std::string> captured(Engine& e) {
    return e.log().captured();
}

// Destroys its victim from inside update(), which puts the destruction in the middle of a frame.
// The target must be set after the component is added; until then update() does nothing.
class Killer : public engine::Component {
    ENGINE_COMPONENT(Killer)
public:
    GameObject* victim = nullptr;
    void update() override {
        if (victim) scene().destroy(*victim);
    }
};

// A journal that also notes when it joins the scene.
class PreparingJournal : public Journal {
    ENGINE_COMPONENT(PreparingJournal)
public:
    // note() puts the label in front, so this shows up as "root.prepare" or, with the default
    // label, "j.prepare".
    void prepare() override { note("prepare"); }
};

// Gives each test a fresh engine with the journals registered. The number is the execution order:
// EarlyJournal at -10 comes before the others at 0.
struct LifecycleTest : ::testing::Test {
    Engine e;
    void SetUp() override {
        testsupport::quiet(e);
        e.registry().add<Journal>(0);
        e.registry().add<testsupport::EarlyJournal>(-10);
        e.registry().add<PreparingJournal>(0);
    }
};

TEST_F(LifecycleTest, BatchWakesInExecutionOrderThenStartsBeforeFirstTick) {
    e.scene().beginBatch();
    // A is created first but has the later execution order, so creation order and expected order
    // differ and the test can tell them apart.
    auto& a = e.scene().createObject("A");
    // The label is set after addComponent returns. Without the open batch the component would
    // already have woken and logged under its default label.
    a.addComponent<Journal>().label = "late";
    auto& b = e.scene().createObject("B");
    b.addComponent<testsupport::EarlyJournal>().label = "early";
    EXPECT_TRUE(captured(e).empty()) << "nothing wakes while the batch is open";
    e.scene().endBatch();
    // Awake and enable run as a pair for each component; it is not all awakes followed by all
    // enables.
    EXPECT_EQ(captured(e),
              (std::vector<std::string>{"early.awake", "early.enable", "late.awake", "late.enable"}));
    e.frame(0.02f);
    const auto lines = captured(e);
    // An assertion, because reading lines[4] and lines[5] from a shorter vector would be
    // undefined.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], "early.start");
    EXPECT_EQ(lines[5], "late.start");
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartUntilEnabled) {
    auto& o = e.scene().createObject("O");
    auto& j = o.addComponent<Journal>();
    j.logTicks = true;
    j.setEnabled(false);
    // Drops the lines from waking and disabling, so what follows shows just the effect of the
    // frames.
    e.log().setCapture(false);
    e.log().setCapture(true);
    e.frame(0.02f);
    EXPECT_TRUE(captured(e).empty());
    j.setEnabled(true);
    e.frame(0.02f);
    // Start comes late, on the first frame after enabling and before the first tick. There is no
    // second awake.
    EXPECT_EQ(captured(e),
              (std::vector<std::string>{"j.enable", "j.start", "j.fixed", "j.update", "j.late"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsAwakeUntilActivated) {
    auto& parent = e.scene().createObject("P");
    parent.setActive(false);
    auto& child = parent.createChild("C");
    child.addComponent<Journal>();
    EXPECT_TRUE(captured(e).empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(captured(e), (std::vector<std::string>{"j.awake", "j.enable"}));
    parent.setActive(false);
    EXPECT_EQ(captured(e).back(), "j.disable");
}

// The child's own flag is off, so switching the parent off and on never makes it active, and its
// component is never even woken.
TEST_F(LifecycleTest, InactiveChildStaysQuietWhenParentToggles) {
    auto& parent = e.scene().createObject("P");
    auto& child = parent.createChild("C");
    child.setActive(false);
    child.addComponent<Journal>();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(captured(e).empty());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = e.scene().createObject("Doomed");
    // A child that is not destroyed by name; the object count of zero below proves that it went
    // with its parent.
    o.createChild("Kid");
    o.addComponent<Journal>();
    e.frame(0.02f);
    e.scene().destroy(o);
    EXPECT_NE(e.scene().find("Doomed"), nullptr) << "freed only at the end of the frame";
    EXPECT_TRUE(o.isDestroyed());
    // No disable or destroy line yet: the call only marks the object. Ticks are not logged here,
    // so start is still the last entry.
    EXPECT_EQ(captured(e).back(), "j.start");
    e.frame(0.02f);
    EXPECT_EQ(e.scene().find("Doomed"), nullptr);
    EXPECT_EQ(e.scene().objectCount(), 0u);
    const auto lines = captured(e);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"j.disable", "j.destroy"}));
}

TEST_F(LifecycleTest, DestroyedObjectNoLongerTicksInTheSameFrame) {
    auto& killer = e.scene().createObject("K");
    auto& victim = e.scene().createObject("V");
    auto& j = victim.addComponent<Journal>();
    j.logTicks = true;
    killer.addComponent<Killer>().victim = &victim;
    e.frame(0.02f);
    // A single frame covers it all: the killer's update marks the victim, late update must skip
    // it, and the end of the frame destroys it. Whether the victim's own update ran before that is
    // left unchecked.
    const auto lines = captured(e);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "j.late"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "j.destroy"), 1);
}

TEST_F(LifecycleTest, FixedStepsAccumulateAndAreCapped) {
    auto& o = e.scene().createObject("O");
    o.addComponent<Journal>().logTicks = true;
    auto fixedCount = [&] {
        const auto l = captured(e);
        return std::count(l.begin(), l.end(), "j.fixed");
    };
    // With a fixed step of 0.02 s, the first 0.01 s is too short for a tick and the second
    // completes one.
    e.frame(0.01f);
    EXPECT_EQ(fixedCount(), 0);
    e.frame(0.01f);
    EXPECT_EQ(fixedCount(), 1);
    // Two ticks run and half a step stays in the accumulator, which brings the total from 1 to 3.
    e.frame(0.05f); // 2.5 steps
    EXPECT_EQ(fixedCount(), 3);
    e.frame(1.0f); // fifty steps' worth, capped
    EXPECT_EQ(fixedCount(), 3 + e.time().maxTicksPerFrame);
    // The count must stand still, so neither this frame's 0.5 s nor time left from the capped
    // frame may produce a tick.
    e.time().timeScale = 0;
    e.frame(0.5f);
    EXPECT_EQ(fixedCount(), 3 + e.time().maxTicksPerFrame) << "a frozen time scale runs no physics tick";
}

TEST_F(LifecycleTest, ReloadRebuildsTheSceneAndDestroysTheOld) {
    int loads = 0;
    // The loader runs once for the first scene and once for the reload, so two awakes but just one
    // destroy are expected at the end.
    e.setSceneLoader([&](Engine& eng) {
        ++loads;
        eng.scene().createObject("Root").addComponent<Journal>();
    });
    e.loadFirstScene();
    GameObject* first = e.scene().find("Root");
    ASSERT_NE(first, nullptr);
    e.app().loadScene(0);
    e.frame(0.02f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(e.scene().objectCount(), 1u);
    const auto lines = captured(e);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "j.destroy"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "j.awake"), 2);
}

// Joining the scene prepares every component of the tree before any of it wakes, inactive objects
// included; those wake only when first activated, and are not prepared again.
TEST_F(LifecycleTest, JoiningPreparesTheWholeTreeBeforeAnyAwakeInactiveOnesIncluded) {
    // Built outside the scene, so adding components logs nothing and the labels can be set before
    // anything happens. The copy carries the labels over.
    GameObject tmpl("T");
    tmpl.addComponent<PreparingJournal>().label = "root";
    auto& hidden = tmpl.createChild("Hidden");
    hidden.setActive(false);
    hidden.addComponent<PreparingJournal>().label = "hidden";
    GameObject& copy = e.scene().instantiate(tmpl);
    EXPECT_EQ(captured(e),
              (std::vector<std::string>{"root.prepare", "hidden.prepare", "root.awake", "root.enable"}));
    // Clears the log, so a second "hidden.prepare" on activation would be seen.
    e.log().setCapture(false);
    e.log().setCapture(true);
    copy.findChild("Hidden")->setActive(true);
    EXPECT_EQ(captured(e), (std::vector<std::string>{"hidden.awake", "hidden.enable"}));
}

TEST_F(LifecycleTest, BatchPreparesAtAdoptionAndWakesAtTheEnd) {
    e.scene().beginBatch();
    for (const char* name : {"a", "b"}) {
        auto o = std::make_unique<GameObject>(name);
        o->addComponent<PreparingJournal>().label = name;
        e.scene().adopt(std::move(o));
    }
    // An open batch holds back waking but not preparing, which happens as each object is adopted.
    EXPECT_EQ(captured(e), (std::vector<std::string>{"a.prepare", "b.prepare"}));
    e.scene().endBatch();
    EXPECT_EQ(captured(e), (std::vector<std::string>{"a.prepare", "b.prepare", "a.awake", "a.enable",
                                                     "b.awake", "b.enable"}));
}

TEST_F(LifecycleTest, TemplatesAreNotPreparedUntilACopyJoins) {
    GameObject tmpl("T");
    tmpl.addComponent<PreparingJournal>().label = "t";
    EXPECT_TRUE(captured(e).empty()) << "a template outside the scene is never prepared";
    auto& live = e.scene().createObject("Live");
    // Live is part of the scene though inactive, so a component added to it is prepared at once
    // but not woken. It logs as "j" because its label is left at the default.
    live.setActive(false);
    live.addComponent<PreparingJournal>();
    EXPECT_EQ(captured(e), (std::vector<std::string>{"j.prepare"})) << "added to an inactive live object";
    e.scene().instantiate(tmpl);
    EXPECT_EQ(captured(e), (std::vector<std::string>{"j.prepare", "t.prepare", "t.awake", "t.enable"}));
}

} // namespace
