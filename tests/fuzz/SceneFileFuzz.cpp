// Scene and template files: every input either loads or is rejected with a ContentError naming the
// file. The engine is set up as the game sets it up (project, every component, the game's
// templates on demand), so references to real templates and components are followed.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct Setup {
    fuzzsupport::Scratch scratch{"scene"};
    engine::Engine engine;

    Setup() {
        engine.log().setSink(nullptr);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = (scratch.dir() / "data").string();
        lanechase::configureEngine(engine, o, lanechase::findContentDir());
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void expectNamed(const engine::ContentError& e, const std::filesystem::path& file) {
    if (e.file().find(file.filename().string()) == std::string::npos &&
        e.file().find(".json") == std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    const std::filesystem::path file = s.scratch.write("input.json", {data, size});
    try {
        const std::unique_ptr<engine::GameObject> root = engine::SceneFile(s.engine).loadTemplate(file);
        if (!root) std::abort();
    } catch (const engine::ContentError& e) {
        expectNamed(e, file);
    }
    // Objects wait in a batch, as a scene load does, and go again without waking.
    s.engine.scene().beginBatch();
    try {
        engine::SceneFile(s.engine).loadScene(file);
    } catch (const engine::ContentError& e) {
        expectNamed(e, file);
    }
    s.engine.scene().clear();
    return 0;
}
