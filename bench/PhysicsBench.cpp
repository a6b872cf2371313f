#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Boxes on a grid two units apart, so the still ones never touch each other.
std::vector<engine::GameObject*> boxGrid(engine::Engine& e, int count) {
    std::vector<engine::GameObject*> boxes;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = e.scene().createObject("Box");
        o.transform().setPosition(
            {2.0f * static_cast<float>(i % side), 0, 2.0f * static_cast<float>(i / side)});
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = i % 7 == 0;
        boxes.push_back(&o);
    }
    return boxes;
}

// One physics tick with N box colliders: ten of them sway, and a body runs along a row through
// the boxes, entering and leaving triggers and hitting solids.
void BM_PhysicsTick(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> boxes = boxGrid(e, count);
    engine::GameObject& rider = e.scene().createObject("Rider");
    rider.addComponent<engine::BoxCollider>().size = {1.5f, 1, 1.5f};
    rider.addComponent<engine::Rigidbody>();
    const std::size_t movers = std::min<std::size_t>(10, boxes.size());
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(count, 1)))));
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        const float t = 0.02f * static_cast<float>(tick);
        for (std::size_t i = 0; i < movers; ++i) {
            const glm::vec3 p = boxes[i * boxes.size() / movers]->transform().position();
            boxes[i * boxes.size() / movers]->transform().setPosition(
                {p.x, std::sin(t + static_cast<float>(i)), p.z});
        }
        rider.transform().setPosition(
            {std::fmod(0.5f * static_cast<float>(tick), 2.0f * static_cast<float>(side)), 0, 0});
        e.physics().step();
    }
    state.counters["contacts"] = static_cast<double>(e.physics().contactCount());
}
BENCHMARK(BM_PhysicsTick)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ground probe against a 10,000-triangle mesh (a 100 x 50 grid of quads).
void BM_RaycastMesh(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    engine::GameObject& ground = e.scene().createObject("Ground");
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    const int columns = 100, rows = 50;
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= columns; ++x)
            positions.push_back({static_cast<float>(x), 0.3f * std::sin(0.7f * static_cast<float>(x + z)),
                                 static_cast<float>(z)});
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (columns + 1) + x); };
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    ground.addComponent<engine::MeshCollider>().setMesh(positions, indices);
    engine::RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i % 997) * 0.1f, z = static_cast<float>(i % 491) * 0.1f;
        ++i;
        benchmark::DoNotOptimize(e.physics().linecast({x, 100, z}, {x, -100, z}, hit));
    }
}
BENCHMARK(BM_RaycastMesh)->Unit(benchmark::kMicrosecond);

// Baseline for the one below: reading the transform version of N objects, the least any check for
// moved colliders can do while transforms keep no scene-wide change count.
void BM_TransformVersionScan(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    std::vector<engine::GameObject*> boxes = boxGrid(e, static_cast<int>(state.range(0)));
    std::vector<const engine::Transform*> transforms;
    for (const engine::GameObject* o : boxes) transforms.push_back(&o->transform());
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const engine::Transform* t : transforms) sum += t->version();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TransformVersionScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ray that hits nothing among N still boxes: what the check for moved colliders before each
// query costs.
void BM_RaycastAmongBoxes(benchmark::State& state) {
    engine::Engine e;
    e.log().setSink(nullptr);
    boxGrid(e, static_cast<int>(state.range(0)));
    e.physics().step();
    engine::RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(e.physics().raycast({1, 0, -5}, {0, 0, -1}, hit));
}
BENCHMARK(BM_RaycastAmongBoxes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
