/*
 * Times three pieces of rendering work: laying out text, building a road mesh, and drawing a whole
 * view through OpenGL. The first two create no GL context and just keep their results alive
 * against the optimiser. The view benchmark brings up an offscreen context first, then the device,
 * its target and meshes, and builds the item list once, so that the loop times drawing alone.
 * Where no context can be made, it is skipped with the error's text.
 */
#include "engine/render/FontAtlas.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RoadRibbon.h"
#include "engine/render/TextLayout.h"
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Relaying a changing score line into the same layout, as a 3D score counter does every frame.
void BM_LayoutScoreText(benchmark::State& state) {
    const FontAtlas font;
    TextLayout layout;
    const TextStyle style{0.5f, TextAnchor::upperRight, TextAlignment::right, 1.0f};
    std::string text = "Score 000000\nCoins 0000";
    int score = 0;
    for (auto _ : state) {
        // Index 6 is the first digit after "Score ", so the length stays the same while the
        // content differs from one iteration to the next: 100000, then 200000.
        text[6] = static_cast<char>('0' + (++score % 10));
        layoutText(font, text, style, layout);
        benchmark::DoNotOptimize(layout.mesh.positions.data());
    }
}
BENCHMARK(BM_LayoutScoreText);

// A road patch's ribbon along a 64-point curved centre line, with thickness.
void BM_RoadRibbon(benchmark::State& state) {
    std::vector<glm::vec3> line;
    // x swings up to 8 either way over about one full sine period (63 * 0.1 = 6.3 radians), while
    // z runs from 0 to 189 in steps of 3.
    for (int i = 0; i < 64; ++i)
        line.emplace_back(std::sin(static_cast<float>(i) * 0.1f) * 8.0f, 0.0f, static_cast<float>(i) * 3.0f);
    for (auto _ : state) benchmark::DoNotOptimize(meshes::roadRibbon(line, 4.5f, 0.3f));
}
BENCHMARK(BM_RoadRibbon);

// One game-like view (sky, fog, a sun, point lights, opaque props, blob shadows, text) drawn into a
// portrait target and finished on the GPU; range(0) props.
void BM_DrawView(benchmark::State& state) {
    // Declared before the device so that it is destroyed after it; the device holds GL objects
    // that need the context.
    std::unique_ptr<GlContext> context;
    try {
        context = std::make_unique<GlContext>(GlContextOptions{.size = {540, 960}, .offscreen = true});
    } catch (const GlContextError& e) {
        state.SkipWithError(e.what());
        return;
    }
    RenderDevice device(*context);
    device.setTarget(device.createTarget({540, 960}));
    const MeshId ground = device.createMesh(meshes::plane(200, 400, 4));
    const MeshId box = device.createMesh(meshes::box({1, 1, 1}));
    const MeshId ball = device.createMesh(meshes::sphere(0.5f, 6, 10));
    const MeshId blob = device.createMesh(meshes::quad(1, 1));
    std::vector<DrawItem> items;
    items.push_back({ground, glm::translate(glm::mat4(1), {0, 0, 150}), {}});
    const auto props = static_cast<int>(state.range(0));
    // Each prop adds two items, itself and its shadow, so 100 props make 201 items with the
    // ground.
    for (int i = 0; i < props; ++i) {
        // i % 3 - 1 gives -1, 0 or 1, placing props in three columns at x = -3, 0 and 3. With 400
        // props the last stands at z = 603.5, well past the far clip of 300, so the work on
        // visible props does not grow fourfold from 100.
        const glm::vec3 at(static_cast<float>(i % 3 - 1) * 3.0f, 0.5f, 5.0f + static_cast<float>(i) * 1.5f);
        DrawItem prop{i % 2 ? box : ball, glm::translate(glm::mat4(1), at), {}};
        prop.material.colour = glm::vec4(0.3f + 0.2f * static_cast<float>(i % 4), 0.6f, 0.9f, 1.0f);
        items.push_back(prop);
        // The quad is turned 90 degrees about x to lie flat, and lifted to 0.01 so it does not
        // z-fight with the ground at height 0.
        const glm::mat4 flat = glm::rotate(glm::translate(glm::mat4(1), {at.x, 0.01f, at.z}),
                                           glm::radians(90.0f), glm::vec3(1, 0, 0));
        items.push_back({blob, flat, Material::blobShadow(0.4f)});
    }
    // Light 0 gets just a direction and keeps its default kind. The other eight are point lights
    // at z = 12 to 96; with a range of 10 and a spacing of 12, neighbours overlap.
    std::vector<Light> lights(9);
    lights[0].direction = glm::normalize(glm::vec3(-0.3f, -1, 0.4f));
    for (std::size_t i = 1; i < lights.size(); ++i) {
        lights[i].kind = LightKind::point;
        lights[i].position = {0, 2, static_cast<float>(i) * 12.0f};
        lights[i].range = 10.0f;
        lights[i].colour = {1, 0.7f, 0.3f};
    }
    Environment environment;
    environment.lights = lights;
    environment.fog = {true, {0.8f, 0.9f, 1}, 30, 150};
    View view;
    view.cameraToWorld =
        glm::rotate(glm::translate(glm::mat4(1), {0, 4, -3}), glm::radians(12.0f), {1, 0, 0});
    view.clear = ClearMode::skyGradient;
    view.projection.farClip = 300;
    for (auto _ : state) {
        device.drawView(view, items, environment);
        // Blocks until the GPU has finished. Without it the loop would mostly time the queueing of
        // commands.
        glFinish();
    }
    state.counters["draws"] =
        static_cast<double>(device.stats().drawCalls) / static_cast<double>(device.stats().views);
}
BENCHMARK(BM_DrawView)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
