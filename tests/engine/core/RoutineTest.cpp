/*
 * Tests coroutines that components run over several frames, and delayed calls made by method name.
 * Stepper's routines record the frame and fixed tick at which each part ran, so a test can compare
 * exact resume points. The fixture runs one frame before each routine test, which is why recorded
 * steps begin at frame 1 with no ticks done. Caller plays the same part for invoke,
 * invokeRepeating and sendMessage by counting its calls.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/Journal.h"

#include <gtest/gtest.h>

using engine::Engine;
using engine::Routine;

namespace {

// Records when each step of its routines ran, as "<label>@<frame>/<tick>".
class Stepper : public engine::Component {
    ENGINE_COMPONENT(Stepper)
public:
    std::vector<std::string> steps;
    // Reads the counters at the moment of the call, so "f1@2/1" means the step ran in frame 2
    // after one fixed tick.
    void mark(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(engine().time().frameCount) + "/" +
                        std::to_string(engine().time().fixedTickCount));
    }
    // The argument is taken by value and so lives in the coroutine's own frame, where it survives
    // the suspension.
    Routine seconds(float s) {
        mark("begin");
        co_await engine::WaitForSeconds{s};
        mark("after");
    }
    Routine frames() {
        mark("f0");
        co_await engine::NextFrame{};
        mark("f1");
        co_await engine::NextFrame{};
        mark("f2");
    }
    // Waits before it marks, so starting it records nothing and n marks need n fixed ticks.
    Routine ticks(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::WaitForFixedUpdate{};
            mark("tick");
        }
    }
    Routine endOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        mark("eof");
    }
    Routine inner() {
        mark("inner-begin");
        co_await engine::NextFrame{};
        mark("inner-end");
    }
    Routine outer() {
        mark("outer-begin");
        co_await inner();
        mark("outer-end");
    }
    // Never returns, so it ends only when it is stopped or its owner is deactivated or destroyed.
    Routine forever() {
        for (;;) {
            co_await engine::NextFrame{};
            mark("loop");
        }
    }
    Routine stopsItself() {
        mark("a");
        // Stops the routine that is executing this very line. The body still runs on to the next
        // co_await, so its frame has to stay alive until then, and it must not be resumed
        // afterwards.
        stopAllRoutines();
        co_await engine::NextFrame{};
        mark("never");
    }
};

struct RoutineTest : ::testing::Test {
    Engine e;
    Stepper* s = nullptr;
    void SetUp() override {
        testsupport::quiet(e);
        s = &e.scene().createObject("S").addComponent<Stepper>();
        // 1/60 s is less than one 0.02 s step, so this frame leaves the tick count at 0 and about
        // 0.0167 s in the accumulator.
        e.frame(1.0f / 60); // started
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
    s->startRoutine(s->frames());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"f0@1/0"}));
    frames(2);
    // Time adds up to 0.033 s after frame 2 and 0.05 s after frame 3, enough for one and then two
    // ticks in total.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"f0@1/0", "f1@2/1", "f2@3/2"}));
    EXPECT_EQ(s->runningRoutines(), 0);
}

TEST_F(RoutineTest, WaitForSecondsCountsScaledGameTime) {
    s->startRoutine(s->seconds(0.5f));
    frames(29); // 29/60 s later: not yet
    EXPECT_EQ(s->steps.size(), 1u);
    e.time().timeScale = 0;
    frames(100);
    EXPECT_EQ(s->steps.size(), 1u) << "a frozen time scale holds the wait";
    e.time().timeScale = 1;
    // 0.5 s is 30 frames at 60 per second, and 29 have counted. Running two more instead of one
    // leaves room for float rounding.
    frames(2);
    EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesOncePerTick) {
    s->startRoutine(s->ticks(3));
    const auto ticks0 = e.time().fixedTickCount;
    e.frame(0.1f); // five ticks in one frame
    // The routine wants three of the five ticks. All three must fall in frame 2, one per tick, and
    // the spare ticks add nothing.
    ASSERT_EQ(s->steps.size(), 3u);
    EXPECT_EQ(s->steps[0], "tick@2/" + std::to_string(ticks0 + 1));
    EXPECT_EQ(s->steps[2], "tick@2/" + std::to_string(ticks0 + 3));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    s->startRoutine(s->endOfFrame());
    EXPECT_TRUE(s->steps.empty());
    e.frame(1.0f / 60);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"eof@2/1"}));
}

TEST_F(RoutineTest, AwaitingARoutineNestsIt) {
    s->startRoutine(s->outer());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-begin@1/0", "inner-begin@1/0"}));
    frames(1);
    // Both ends carry the same stamp: the outer routine continues as soon as the inner one
    // finishes, without waiting another frame.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-begin@1/0", "inner-begin@1/0", "inner-end@2/1",
                                                  "outer-end@2/1"}));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatOne) {
    s->startRoutine(s->forever(), "a");
    s->startRoutine(s->ticks(100), "b");
    s->stopRoutine("a");
    frames(3);
    // A step from the stopped routine would begin with "loop", so every entry must begin with
    // "tick". The other routine needs 100 ticks and is still running after three frames.
    for (const auto& step : s->steps) EXPECT_EQ(step.rfind("tick", 0), 0u) << step;
    EXPECT_EQ(s->runningRoutines(), 1);
}

TEST_F(RoutineTest, StoppingItselfWhileRunningIsSafe) {
    s->startRoutine(s->stopsItself());
    frames(2);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"a@1/0"}));
    EXPECT_EQ(s->runningRoutines(), 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    s->startRoutine(s->forever());
    frames(1);
    s->gameObject().setActive(false);
    EXPECT_EQ(s->runningRoutines(), 0);
    const auto n = s->steps.size();
    // Switching the object back on must not revive the routine; a new start would be needed.
    s->gameObject().setActive(true);
    frames(3);
    EXPECT_EQ(s->steps.size(), n);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    s->startRoutine(s->forever());
    e.scene().destroy(s->gameObject());
    frames(3); // would touch freed memory under the sanitizer if the routine outlived its owner
    EXPECT_EQ(e.scene().objectCount(), 0u);
}

TEST_F(RoutineTest, ManyRoutinesReuseTheirFrames) {
    for (int i = 0; i < 200; ++i) s->startRoutine(s->ticks(1));
    // One 0.02 s frame yields a tick, which is all that each of the 200 routines waits for, so
    // they finish together.
    e.frame(0.02f);
    EXPECT_EQ(s->runningRoutines(), 0);
    EXPECT_EQ(s->steps.size(), 200u);
}

// Delayed calls by name.
class Caller : public engine::Component {
    ENGINE_COMPONENT(Caller)
public:
    int waits = 0, ticks = 0;
    // Outside a batch, adding the component to an active object wakes it immediately, so the names
    // are defined before a test calls invoke on the next line.
    void awake() override {
        defineMethod("wait", [this] { ++waits; });
        defineMethod("tick", [this] { ++ticks; });
    }
};

TEST(DelayedCallTest, InvokeRunsOnceAfterTheDelayAndCancelStopsIt) {
    Engine e;
    testsupport::quiet(e);
    auto& c = e.scene().createObject("C").addComponent<Caller>();
    c.invoke("wait", 1.2f);
    EXPECT_TRUE(c.isInvoking("wait"));
    // 1.2 s is 72 frames. After 71 the call is not yet due, and the two frames that follow pass
    // the mark even with rounding.
    for (int i = 0; i < 71; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(c.waits, 0);
    for (int i = 0; i < 2; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(c.waits, 1);
    EXPECT_FALSE(c.isInvoking("wait"));
    // Two more seconds, longer than the delay, to show that the call does not repeat.
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(c.waits, 1);

    c.invoke("wait", 0.5f);
    c.cancelInvoke("wait");
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(c.waits, 1);
}

TEST(DelayedCallTest, RepeatingCallAndUnknownName) {
    Engine e;
    testsupport::quiet(e);
    auto& c = e.scene().createObject("C").addComponent<Caller>();
    c.invokeRepeating("tick", 0.1f, 0.25f);
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60); // 1 s: at 0.1, 0.35, 0.6, 0.85
    // The fifth call would be due at 1.1 s, after the loop has ended.
    EXPECT_EQ(c.ticks, 4);
    c.cancelInvoke();
    c.invoke("nosuch", 0.1f);
    // An undefined name is not scheduled at all; the log line naming it is the only trace.
    EXPECT_FALSE(c.isInvoking("nosuch"));
    EXPECT_TRUE(e.log().contains("nosuch"));
}

TEST(DelayedCallTest, SendMessageCallsTheMethodOnEveryComponentThatDefinesIt) {
    Engine e;
    testsupport::quiet(e);
    auto& o = e.scene().createObject("C");
    auto& a = o.addComponent<Caller>();
    auto& b = o.addComponent<Caller>();
    b.setEnabled(false);
    // The result is the number of components that had the method, so an unknown name gives 0.
    EXPECT_EQ(o.sendMessage("wait"), 2);
    EXPECT_EQ(a.waits, 1);
    EXPECT_EQ(b.waits, 1) << "a disabled component still answers";
    EXPECT_EQ(o.sendMessage("nosuch"), 0);
    EXPECT_EQ(a.waits + a.ticks, 1);
}

} // namespace
