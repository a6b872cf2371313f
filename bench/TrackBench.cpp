#include "app/GameApp.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/SceneFile.h"
#include "game/common/GameComponents.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/PathLineDrawerCS.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<engine::GameObject> loadPatch(engine::Engine& e, const char* name) {
    e.log().setSink(nullptr);
    const auto content = lanechase::findContentDir();
    e.project() = engine::Project::load(content / "project.json");
    engine::registerEngineComponents(e.registry());
    lanechase::registerGameComponents(e.registry());
    return engine::SceneFile(e).loadTemplate(content / "templates" / (std::string(name) + ".json"));
}

// One authoring run of a patch template's curve: about a million spline evaluations.
void BM_AuthorPatchCurve(benchmark::State& state) {
    engine::Engine e;
    auto patch = loadPatch(e, "PatchChicane");
    auto* drawer = patch->findChild("CheckPoints")->getComponent<lanechase::PathLineDrawerCS>();
    for (auto _ : state) {
        auto result = drawer->SetCPValues();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(drawer->fPathLength);
    }
}
BENCHMARK(BM_AuthorPatchCurve)->Unit(benchmark::kMillisecond);

// The path's share of one physics tick: three spline evaluations and a heading.
void BM_AdvanceOnPath(benchmark::State& state) {
    engine::Engine e;
    auto patch = loadPatch(e, "PatchChicane");
    const auto* drawer = patch->findChild("CheckPoints")->getComponent<lanechase::PathLineDrawerCS>();
    lanechase::CheckPointsMainCS path;
    path.CPPositions = drawer->Parameterized_CPPositions;
    lanechase::CheckPointsMainCS::fPathLength = drawer->fPathLength;
    // Back to the start well before the end, so no patch switch is asked for.
    const float lap = drawer->fPathLength - 100;
    float d = 0;
    for (auto _ : state) {
        d = path.SetNextMidPointandRotation(d > lap ? 0 : d, 4.2f);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_AdvanceOnPath);

} // namespace
