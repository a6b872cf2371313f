/*
 * Checks that an object counts as active in the hierarchy exactly when it and its ancestors are
 * switched on. Most tests compare activeInHierarchy() with an expectation worked out separately,
 * either a table or a walk up the parents, after toggling, reparenting and cloning. The last test
 * uses a Journal component to show that the same state also governs enabling and ticking.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/Journal.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using engine::Engine;
using engine::GameObject;

namespace {

// What the object's activity in the hierarchy is by definition: it and every ancestor active.
bool walkedActivity(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Recurses through the whole subtree, so one call on the top object checks everything below it; a
// failure prints the path of the object that disagrees.
void expectAgrees(const GameObject& o) {
    EXPECT_EQ(o.activeInHierarchy(), walkedActivity(o)) << o.path();
    for (const auto& c : o.children()) expectAgrees(*c);
}

TEST(GameObjectTest, ActivityFollowsEveryAncestor) {
    Engine e;
    testsupport::quiet(e);
    auto& root = e.scene().createObject("R");
    auto& a = root.createChild("A");
    auto& b = a.createChild("B");
    struct Step {
        GameObject* object;
        bool on;
        bool rootWant, aWant, bWant;
    };
    // Each row builds on the state left by the one before. In row three b stays inactive although
    // a is back on, because b's own flag is still off. In row five b is switched on under an
    // inactive root and must show no effect until row six.
    const std::vector<Step> steps = {
        {&a, false, true, false, false},     {&b, false, true, false, false}, {&a, true, true, true, false},
        {&root, false, false, false, false}, {&b, true, false, false, false}, {&root, true, true, true, true},
    };
    for (const Step& s : steps) {
        s.object->setActive(s.on);
        EXPECT_EQ(root.activeInHierarchy(), s.rootWant);
        EXPECT_EQ(a.activeInHierarchy(), s.aWant);
        EXPECT_EQ(b.activeInHierarchy(), s.bWant);
    }
}

TEST(GameObjectTest, ActivityHoldsThroughRandomToggleAndReparenting) {
    Engine e;
    testsupport::quiet(e);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) objects.push_back(&e.scene().createObject("O" + std::to_string(i)));
    // The raw output of mt19937 is fixed by the standard, so the step number in a failure message
    // can be reproduced.
    std::mt19937 rng(12345);
    for (int step = 0; step < 2000; ++step) {
        GameObject& o = *objects[rng() % objects.size()];
        if (rng() % 2 == 0) {
            o.setActive(!o.activeSelf());
        } else {
            // A quarter of the moves detach the object to the top level. The others pick any of
            // the eight, possibly the object itself or one of its descendants.
            GameObject* to = rng() % 4 == 0 ? nullptr : objects[rng() % objects.size()];
            o.transform().setParent(to ? &to->transform() : nullptr); // cycles are refused
        }
        // All objects are compared, not just o, since a toggle or a move changes the state of a
        // whole subtree.
        for (GameObject* x : objects)
            ASSERT_EQ(x->activeInHierarchy(), walkedActivity(*x)) << "step " << step;
    }
}

TEST(GameObjectTest, TreesOutsideTheSceneAndTheirClonesKeepActivity) {
    Engine e;
    testsupport::quiet(e);
    auto tree = std::make_unique<GameObject>("T");
    auto& off = tree->addChild(std::make_unique<GameObject>("Off"));
    // Switched off before Below is attached, so the new child has to take on the inactive state as
    // it is added.
    off.setActive(false);
    auto& below = off.addChild(std::make_unique<GameObject>("Below"));
    EXPECT_FALSE(below.activeInHierarchy()) << "added under an inactive parent";
    expectAgrees(*tree);

    auto& host = e.scene().createObject("Host");
    host.setActive(false);
    // The copy joins under an inactive host, so its activity has to be worked out from its new
    // parent and not carried over from the template, whose root is active.
    GameObject& copy = e.scene().instantiate(*tree, &host);
    expectAgrees(host);
    EXPECT_FALSE(copy.activeInHierarchy());
    host.setActive(true);
    expectAgrees(host);
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy keeps Off's own flag, so waking the host does not reach Below until Off itself is
    // switched on.
    EXPECT_FALSE(copy.findChild("Off/Below")->activeInHierarchy());
    copy.findChild("Off")->setActive(true);
    EXPECT_TRUE(copy.findChild("Off/Below")->activeInHierarchy());
}

TEST(GameObjectTest, ReparentingUnderAnInactiveObjectStopsTicks) {
    Engine e;
    testsupport::quiet(e);
    e.registry().add<testsupport::Journal>(0);
    auto& hidden = e.scene().createObject("Hidden");
    hidden.setActive(false);
    auto& o = e.scene().createObject("O");
    auto& j = o.addComponent<testsupport::Journal>();
    j.logTicks = true;
    e.frame(0.02f);
    // Switching capture off and on drops the lines gathered so far, so the comparisons below start
    // from an empty log.
    e.log().setCapture(false);
    e.log().setCapture(true);
    o.transform().setParent(&hidden.transform());
    EXPECT_EQ(e.log().captured(), (std::vector<std::string>{"j.disable"}));
    e.frame(0.02f);
    EXPECT_EQ(e.log().captured().size(), 1u) << "no tick below an inactive parent";
    o.transform().setParent(nullptr);
    e.frame(0.02f);
    // Returning to the top level enables the component again but brings no second awake or start,
    // which belong to its first activation.
    EXPECT_EQ(e.log().captured(),
              (std::vector<std::string>{"j.disable", "j.enable", "j.fixed", "j.update", "j.late"}));
}

} // namespace
