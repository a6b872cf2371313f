#include "game/track/PatchesRandomizerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "tests/game/track/TrackScene.h"

#include <gtest/gtest.h>
#include <set>

using lanechase::CheckPointsMainCS;
using lanechase::PatchesRandomizerCS;
using tracktest::TrackScene;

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
    EXPECT_EQ(s.patches->goNextPatch->transform().position(), glm::vec3(3000, 0, 0));
    EXPECT_TRUE(s.patches->goNextPatch->name() == "A(Clone)" || s.patches->goNextPatch->name() == "B(Clone)");
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    EXPECT_EQ(s.patches->getCoveredDistance(), 0.0f);
    EXPECT_EQ(s.patches->fPatchDistance, 3000.0f);
    EXPECT_EQ(s.patches->tPlayer, &s.player->transform());
    EXPECT_EQ(s.livePatches(), 2);
}

TEST(PatchesRandomizerCSTest, RemovesThePatchBehindOnlyPast100UnitsIntoTheNext) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    s.buildPlayer(start, {&start});
    s.path->SetNextMidPointandRotation(2990, 20); // onto patch 1
    EXPECT_EQ(s.livePatches(), 3);
    s.player->transform().setPosition({3100, 0, 0});
    s.e.frame(0);
    EXPECT_EQ(s.livePatches(), 3) << "exactly 100 units in: kept";
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    s.player->transform().setPosition({3100.01f, 0, 0});
    s.e.frame(0);
    EXPECT_EQ(s.livePatches(), 2);
    EXPECT_EQ(s.patches->iCurrentPNum, 2);
    EXPECT_EQ(s.patches->goPreviousPatch, nullptr) << "no reference to the destroyed patch is kept";
    EXPECT_EQ(s.e.scene().find("Start(Clone)"), s.patches->goCurrentPatch) << "the first clone is gone";
}

TEST(PatchesRandomizerCSTest, NothingIsRemovedWhileTheGameIsPaused) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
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
    s.player->transform().setPosition({3500, 0, 0});
    state.bGamePaused = true;
    for (int i = 0; i < 3; ++i) s.e.frame(0.02f);
    EXPECT_EQ(s.livePatches(), 3);
    EXPECT_EQ(s.patches->iCurrentPNum, 1);
    state.bGamePaused = false;
    s.e.frame(0.02f);
    EXPECT_EQ(s.livePatches(), 2) << "removed on the first unpaused frame";
}

TEST(PatchesRandomizerCSTest, NeverMoreThanThreePatchesAndTheCoveredDistanceSumsTheirLengths) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& left = s.addPatchTemplate("Left", 300);
    auto& right = s.addPatchTemplate("Right", -450);
    s.buildPlayer(start, {&left, &right}, true);
    auto* walker = s.player->getComponent<tracktest::PathWalker>();
    walker->speed = 37;
    float expectedCovered = 0;
    float lengthOfCurrent = TrackScene::lengthOf(start);
    std::set<std::string> drawn;
    engine::GameObject* current = s.patches->goCurrentPatch;
    int switches = 0;
    while (switches < 20) {
        s.e.frame(0.02f);
        ASSERT_LE(s.livePatches(), 3) << "after " << switches << " switches";
        if (s.patches->goCurrentPatch != current) {
            ++switches;
            expectedCovered += lengthOfCurrent;
            current = s.patches->goCurrentPatch;
            lengthOfCurrent = CheckPointsMainCS::fPathLength;
            drawn.insert(current->name());
            EXPECT_NEAR(s.patches->getCoveredDistance(), expectedCovered, 0.05f);
            EXPECT_FLOAT_EQ(current->transform().position().x, 3000.0f * static_cast<float>(switches));
            EXPECT_FLOAT_EQ(s.patches->goNextPatch->transform().position().x,
                            3000.0f * static_cast<float>(switches + 1));
        }
        ASSERT_LT(walker->ticks, 20000) << "the walker got stuck";
    }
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
    s.e.frame(0);
    engine::GameObject* first = s.patches->goPreviousPatch;
    s.patches->createNewPatch();
    s.e.frame(0);
    EXPECT_EQ(s.livePatches(), 3);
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
    EXPECT_GE(s.path->PatchNumber, 10);
    EXPECT_EQ(s.patches->goCurrentPatch->name(), "Only(Clone)");
    EXPECT_EQ(s.patches->goNextPatch->name(), "Only(Clone)");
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
    s.e.frame(0.02f);
}
