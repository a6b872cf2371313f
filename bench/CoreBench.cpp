#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"

#include <benchmark/benchmark.h>

namespace {

void quietEngine(engine::Engine& e, const char* scene) {
    e.log().setSink(nullptr);
    lanechase::Options o;
    o.headless = true;
    o.scene = scene;
    o.dataDir = (std::filesystem::temp_directory_path() / "lanechase-bench").string();
    lanechase::configureEngine(e, o, lanechase::findContentDir());
}

// A frame of an empty scene: the fixed cost of the loop itself.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    for (auto _ : state) e.frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

// A frame with N idle objects, each with one component that has no tick work.
class Idle : public engine::Component {
    ENGINE_COMPONENT(Idle)
};

void BM_FrameWithIdleObjects(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    for (int i = 0; i < state.range(0); ++i) e.scene().createObject("o").addComponent<Idle>();
    for (auto _ : state) e.frame(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Arg(10000);

void BM_LoadSmokeScene(benchmark::State& state) {
    engine::Engine e;
    quietEngine(e, "content/scenes/engine-smoke.json");
    for (auto _ : state) {
        e.loadFirstScene();
        state.PauseTiming();
        e.scene().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSmokeScene);

} // namespace
