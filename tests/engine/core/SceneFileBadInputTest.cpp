// Scene files the loader once let through to a crash or a wrong result: each is now a content
// error naming the place.
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One scene file and the text its error must contain. The name doubles as test name and directory
// suffix, so it is kept to letters.
struct BadInput {
    const char* name;
    const char* scene;
    const char* templateFile; // written as templates/Loop.json when set
    const char* expect;
};

class SceneFileBadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    void SetUp() override {
        e.log().setSink(nullptr);
        // The process id and case name keep runs that go on side by side out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("lanechase-bad-input-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::create_directories(dir / "templates");
        // Finds templates by file name in the test's own directory. A template that includes
        // another comes back through here, which is how Loop gets to ask for itself.
        e.templates().setLoader([this](std::string_view name) -> std::unique_ptr<engine::GameObject> {
            const fs::path f = dir / "templates" / (std::string(name) + ".json");
            if (!fs::exists(f)) return nullptr;
            return engine::SceneFile(e).loadTemplate(f);
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    engine::Engine e;
    fs::path dir;
};

TEST_P(SceneFileBadInputTest, IsAContentError) {
    const fs::path scene = dir / "scene.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadScene reads it.
    std::ofstream(scene) << GetParam().scene;
    if (GetParam().templateFile) std::ofstream(dir / "templates" / "Loop.json") << GetParam().templateFile;
    try {
        engine::SceneFile(e).loadScene(scene);
        FAIL() << "loaded";
    } catch (const engine::ContentError& err) {
        EXPECT_NE(std::string(err.what()).find(GetParam().expect), std::string::npos) << err.what();
    }
    // A refused file must not leave objects behind, not even those read before the error.
    EXPECT_EQ(e.scene().objectCount(), 0u);
}

// A bad child name is reported under its parent A, since the child has no usable name of its own.
// HugestLayer is 2^64 - 1, which would turn into -1 if read as a signed 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileBadInputTest,
    ::testing::Values(
        BadInput{"NameNotAString", R"({"objects": [{"name": 7}]})", nullptr, "\"name\" must be a string"},
        BadInput{"ChildNameNotAString", R"({"objects": [{"name": "A", "children": [{"name": ["B"]}]}]})",
                 nullptr, "A: \"name\" must be a string"},
        // 2^32 + 5 once wrapped to layer 5.
        BadInput{"HugeLayer", R"({"objects": [{"name": "A", "layer": 4294967301}]})", nullptr,
                 "A.layer: must be 0-31"},
        BadInput{"HugestLayer", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", nullptr,
                 "A.layer: must be 0-31"},
        BadInput{"TemplateIncludingItself", R"({"objects": [{"template": "Loop"}]})",
                 R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})",
                 "template Loop: includes itself (Loop > Loop)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
