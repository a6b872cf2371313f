/*
 * Plays the patch randomizer in a headless engine and checks which patches lie on the road, where
 * they lie and when they leave it. Templates are built through TrackScene and handed to a
 * "Player"; one zero-length frame then starts the components and lays the first patches, so
 * templates must be finished before it. Afterwards the road moves on through a path step across a
 * patch end, a direct createNewPatch call, or PathWalker advancing on physics ticks. Templates
 * span x = 0 to 3000, so positions come in multiples of 3000, while lengths grow with the bend.
 */
#include "game/track/PatchesRandomizerCS.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "tests/game/track/TrackScene.h"

#include <gtest/gtest.h>
#include <set>

using lanechase::CheckPointsMainCS;
using lanechase::PatchesRandomizerCS;
using tracktest::TrackScene;

namespace {

// Patches laid on the road: shown roots with a checkpoint group (hidden copies wait for reuse).
int shownPatches(TrackScene& s) {
    int n = 0;
    // Hidden pool copies are scene roots too, so activeSelf is what separates a laid patch from a
    // waiting one; the "CheckPoints" child keeps "Player" out of the count.
    for (const auto& r : s.e.scene().roots())
        if (!r->isDestroyed() && r->activeSelf() && r->findChild("CheckPoints")) ++n;
    return n;
}

} // namespace

TEST(PatchesRandomizerCSTest, StartUpLaysTheStartPatchAndOneFromThePool) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& a = s.addPatchTemplate("A", 200);
    auto& b = s.addPatchTemplate("B", -200);
    s.buildPlayer(start, {&a, &b});
    ASSERT_NE(s.patches->goCurrentPatch, nullptr);
    EXPECT_EQ(s.patches->goCurrentPatch->name(), "Start(Clone)");
    EXPECT_EQ(s.patches->goCurrentPatch->transform().position(), glm::vec3(0));
    EXPECT_EQ(s.patches->goPreviousPatch, s.patches->goCurrentPatch)
        << "the start patch stands in as the one behind";
    ASSERT_NE(s.patches->goNextPatch, nullptr);
    // The start patch ends at x = 3000 and the next one is laid there. A bend moves only z, so the
    // expected position holds whichever template is drawn.
    EXPECT_EQ(s.patches->goNextPatch->transform().position(), glm::vec3(3000, 0, 0));
    EXPECT_TRUE(s.patches->goNextPatch->name() == "A(Clone)" || s.patches->goNextPatch->name() == "B(Clone)");
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    EXPECT_EQ(s.patches->getCoveredDistance(), 0.0f);
    EXPECT_EQ(s.patches->fPatchDistance, 3000.0f);
    EXPECT_EQ(s.patches->tPlayer, &s.player->transform());
    // Three references are set but only two patches are shown, because previous and current are
    // the same object at this point.
    EXPECT_EQ(shownPatches(s), 2);
}

TEST(PatchesRandomizerCSTest, RemovesThePatchBehindOnlyPast100UnitsIntoTheNext) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    s.buildPlayer(start, {&start});
    engine::GameObject* first = s.patches->goCurrentPatch;
    // 2990 + 20 = 3010 passes the end of the 3000-unit start patch, so the path switches and a
    // third patch is laid. The player's transform is not moved by this call, which is why the test
    // places it by hand below.
    s.path->SetNextMidPointandRotation(2990, 20); // onto patch 1
    EXPECT_EQ(shownPatches(s), 3);
    s.player->transform().setPosition({3100, 0, 0});
    // A zero-length frame runs the removal check without advancing time. The second patch starts
    // at 3000, so x = 3100 is exactly 100 units in, and the comparison has to be strict.
    s.e.frame(0);
    EXPECT_EQ(shownPatches(s), 3) << "exactly 100 units in: kept";
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    s.player->transform().setPosition({3100.01f, 0, 0});
    s.e.frame(0);
    EXPECT_EQ(shownPatches(s), 2);
    // The number goes up with the removal, not with the switch: it was still 1 after the path had
    // moved onto the second patch.
    EXPECT_EQ(s.patches->iCurrentPNum, 2);
    EXPECT_EQ(s.patches->goPreviousPatch, nullptr) << "no reference to the removed patch is kept";
    // The pointer taken at the start can still be read because a removed patch is hidden for
    // reuse, not destroyed.
    EXPECT_FALSE(first->activeSelf()) << "the first patch is hidden";
    EXPECT_TRUE(s.patches->goCurrentPatch->activeSelf());
}

TEST(PatchesRandomizerCSTest, NothingIsRemovedWhileTheGameIsPaused) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    // The player is assembled by hand instead of with buildPlayer, which runs the first frame
    // itself: the pause state has to be on the object before that frame for the randomizer to pick
    // it up.
    s.e.scene().createObject("Player");
    auto& state = s.e.scene().find("Player")->addComponent<lanechase::InGameScriptCS>();
    s.player = s.e.scene().find("Player");
    s.path = &s.player->addComponent<CheckPointsMainCS>();
    s.patches = &s.player->addComponent<PatchesRandomizerCS>();
    s.patches->startPatchTemplate = &start;
    s.patches->patchesTemplates = {&start};
    s.e.frame(0);
    ASSERT_EQ(s.patches->hInGameScriptCS, &state);
    s.path->SetNextMidPointandRotation(2990, 20);
    // 500 units into the second patch is well past the 100-unit limit, so the pause alone can be
    // holding the removal back.
    s.player->transform().setPosition({3500, 0, 0});
    state.bGamePaused = true;
    for (int i = 0; i < 3; ++i) s.e.frame(0.02f);
    EXPECT_EQ(shownPatches(s), 3);
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    state.bGamePaused = false;
    s.e.frame(0.02f);
    EXPECT_EQ(shownPatches(s), 2) << "removed on the first unpaused frame";
}

TEST(PatchesRandomizerCSTest, NeverMoreThanThreePatchesAndTheCoveredDistanceSumsTheirLengths) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& left = s.addPatchTemplate("Left", 300);
    auto& right = s.addPatchTemplate("Right", -450);
    s.buildPlayer(start, {&left, &right}, true);
    auto* walker = s.player->getComponent<tracktest::PathWalker>();
    // 3000 is no multiple of 37, so patch ends are crossed at differing offsets. A switch adds the
    // step twice: from 2990 on a 3000-unit patch, the covered length becomes 3000 and the new
    // distance 2990 + 37 + 37 - 3000 = 64. That is the extra 37 * 20 in the final sum, next to the
    // starting distance of 50.
    walker->speed = 37;
    float expectedCovered = 0;
    float lengthOfCurrent = TrackScene::lengthOf(start);
    std::set<std::string> drawn;
    engine::GameObject* current = s.patches->goCurrentPatch;
    int switches = 0;
    while (switches < 20) {
        s.e.frame(0.02f);
        ASSERT_LE(shownPatches(s), 3) << "after " << switches << " switches";
        if (s.patches->goCurrentPatch != current) {
            ++switches;
            // The length added is that of the patch just left, so it must be used before it is
            // overwritten; fPathLength already describes the new patch once the switch is visible.
            expectedCovered += lengthOfCurrent;
            current = s.patches->goCurrentPatch;
            lengthOfCurrent = CheckPointsMainCS::fPathLength;
            drawn.insert(current->name());
            EXPECT_NEAR(s.patches->getCoveredDistance(), expectedCovered, 0.05f);
            EXPECT_FLOAT_EQ(current->transform().position().x, 3000.0f * static_cast<float>(switches));
            EXPECT_FLOAT_EQ(s.patches->goNextPatch->transform().position().x,
                            3000.0f * static_cast<float>(switches + 1));
        }
        // Ends the loop if switches stop coming; 20 patches need only some 1,700 ticks at this
        // speed.
        ASSERT_LT(walker->ticks, 20000) << "the walker got stuck";
    }
    // "Start(Clone)" is absent because names are recorded only after a switch and the start
    // template is not in the pool.
    EXPECT_EQ(drawn, (std::set<std::string>{"Left(Clone)", "Right(Clone)"})) << "both pool entries came up";
    // The distance run equals the covered lengths plus the distance on the current patch.
    EXPECT_NEAR(s.patches->getCoveredDistance() + walker->distance,
                50.0f + 37.0f * walker->ticks + 37.0f * 20, 1.0f)
        << "each switch applies the tick's advance once more on the new patch";
}

TEST(PatchesRandomizerCSTest, APatchBehindThatWasNeverRemovedGoesAtTheNextSwitch) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    s.buildPlayer(start, {&start});
    // Two switches with the runner held back at the start: the first patch behind is never passed.
    s.patches->createNewPatch();
    // The player stays at x = 0, so the 100-unit rule cannot clear anything here; only the next
    // createNewPatch call can.
    s.e.frame(0);
    engine::GameObject* first = s.patches->goPreviousPatch;
    s.patches->createNewPatch();
    s.e.frame(0);
    // Without the removal at the switch there would be four: the start patch and those at 3000,
    // 6000 and 9000.
    EXPECT_EQ(shownPatches(s), 3);
    EXPECT_NE(s.patches->goPreviousPatch, first);
    EXPECT_FLOAT_EQ(s.patches->goNextPatch->transform().position().x, 9000.0f) << "the next free slot";
}

TEST(PatchesRandomizerCSTest, APoolOfOneLaysTheSamePatchForever) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& only = s.addPatchTemplate("Only", 100);
    s.buildPlayer(start, {&only}, true);
    s.player->getComponent<tracktest::PathWalker>()->speed = 200;
    for (int i = 0; i < 200; ++i) s.e.frame(0.02f);
    // Ten patches are about 30,000 units, or roughly 150 ticks of 200 units, so the 200 frames
    // leave some room.
    EXPECT_GE(s.path->PatchNumber, 10);
    EXPECT_EQ(s.patches->goCurrentPatch->name(), "Only(Clone)");
    // Current and next share a name but are separate copies, so a template may follow itself.
    EXPECT_EQ(s.patches->goNextPatch->name(), "Only(Clone)");
    // An exception in a component ends up in the log instead of leaving frame(), so the test has
    // to look for it there.
    EXPECT_FALSE(s.e.log().contains("EXCEPTION"));
}

TEST(PatchesRandomizerCSTest, EachNewPatchRequestsElements) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    s.player = &s.e.scene().createObject("Player");
    s.path = &s.player->addComponent<CheckPointsMainCS>();
    s.patches = &s.player->addComponent<PatchesRandomizerCS>();
    s.patches->startPatchTemplate = &start;
    s.patches->patchesTemplates = {&start};
    auto& elements = s.player->addComponent<lanechase::ElementsGeneratorCS>();
    s.e.frame(0);
    // Cleared by hand so that a true value afterwards can only come from the createNewPatch call.
    // It is read with no frame in between, before the generator gets a chance to act on it.
    elements.bGenerateElements = false;
    s.patches->createNewPatch();
    EXPECT_TRUE(elements.bGenerateElements);
}

TEST(PatchesRandomizerCSTest, MissingTemplatesAreReported) {
    TrackScene s;
    s.player = &s.e.scene().createObject("Player");
    s.player->addComponent<CheckPointsMainCS>();
    s.patches = &s.player->addComponent<PatchesRandomizerCS>();
    s.e.frame(0);
    EXPECT_TRUE(s.e.log().contains("EXCEPTION: PatchesRandomizerCS needs a start patch template"));
    EXPECT_EQ(s.patches->goCurrentPatch, nullptr);
    // A further frame must still run with the patch pointers null.
    s.e.frame(0.02f);
}

TEST(PatchesRandomizerCSTest, PatchesAreReusedCopiesSoNothingIsCreatedDuringTheRun) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& left = s.addPatchTemplate("Left", 300);
    auto& right = s.addPatchTemplate("Right", -450);
    s.buildPlayer(start, {&left, &right}, true);
    s.player->getComponent<tracktest::PathWalker>()->speed = 150;
    // Previous, current and next can all come from one template, so three copies of it cover the
    // worst case.
    EXPECT_EQ(s.patches->pooledPatchCount(), 2 * 3 + 1) << "three copies a pool template, one start patch";
    // Counted after start-up, when the pool already exists; from here on the number has to stay
    // the same.
    const std::size_t objects = s.e.scene().objectCount();
    std::set<engine::GameObject*> laid;
    int switches = 0;
    for (engine::GameObject* current = s.patches->goCurrentPatch; switches < 30;) {
        s.e.frame(0.02f);
        ASSERT_EQ(s.e.scene().objectCount(), objects) << "after " << switches << " switches";
        if (s.patches->goCurrentPatch != current) {
            ++switches;
            current = s.patches->goCurrentPatch;
            laid.insert(current);
            EXPECT_TRUE(current->activeSelf());
            EXPECT_TRUE(s.patches->goNextPatch->activeSelf());
            EXPECT_NE(s.patches->goNextPatch, current);
            EXPECT_FLOAT_EQ(s.patches->goNextPatch->transform().position().x, 3000.0f * (switches + 1));
            // The path is rebuilt from the reused patch's own table, shifted to where it now lies.
            EXPECT_FLOAT_EQ(s.path->CPPositions[1].x - 3000.0f * switches,
                            current->findChild("CheckPoints")
                                ->getComponent<lanechase::PathLineDrawerCS>()
                                ->Parameterized_CPPositions[1]
                                .x);
        }
    }
    // The start patch is left out since only patches reached by a switch are recorded. Thirty
    // switches over at most six copies also force reuse.
    EXPECT_LE(laid.size(), 6u) << "every patch laid is one of the pooled copies";
    EXPECT_GE(shownPatches(s), 2);
    EXPECT_LE(shownPatches(s), 3);
}

TEST(PatchesRandomizerCSTest, AReusedPatchComesBackAsItsTemplateAuthorsIt) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& only = s.addPatchTemplate("Only");
    // The children go onto the template before buildPlayer, because the pooled copies are made
    // from it during start-up.
    engine::GameObject& floor = only.createChild("Floor");
    floor.addComponent<engine::BoxCollider>();
    engine::GameObject& sign = only.createChild("Sign");
    sign.setActive(false);
    s.buildPlayer(start, {&only});
    engine::GameObject* used = s.patches->goNextPatch;
    // What a run may leave behind on a patch: a collider switched on or off, a child shown or moved.
    used->findChild("Floor")->getComponent<engine::BoxCollider>()->setEnabled(false);
    used->findChild("Sign")->setActive(true);
    used->findChild("Sign")->transform().setLocalPosition({5, 6, 7});
    // With three copies, the marked one becomes current at the first call, falls behind at the
    // second and can return as next at the third; the fourth round is slack.
    for (int i = 0; i < 4; ++i) {
        s.patches->createNewPatch();
        s.e.frame(0);
        if (s.patches->goNextPatch == used) break;
    }
    ASSERT_EQ(s.patches->goNextPatch, used) << "a pool of three copies comes round to the first again";
    EXPECT_TRUE(used->findChild("Floor")->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(used->findChild("Sign")->activeSelf());
    EXPECT_EQ(used->findChild("Sign")->transform().localPosition(), glm::vec3(0));
    EXPECT_TRUE(used->activeSelf());
}
