#include "engine/render/GlContext.h"

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in columns [x0, x1) and rows [y0, y1) (from the top) that pass `test`.
    template <class Test> int count(int x0, int x1, int y0, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

// The render smoke scene drawn by the game binary without a window, as CI takes screenshots.
TEST(RenderSmokeOffscreenTest, theScreenshotShowsTheSceneWithTheRightHandObjectOnTheRight) {
    try {
        engine::GlContext probe(
            engine::GlContextOptions{.title = "probe", .size = {16, 16}, .offscreen = true});
    } catch (const engine::GlContextError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << e.what();
    }
    const fs::path dir = fs::temp_directory_path() / ("lanechase-render-smoke-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "out.png";
    const std::string cmd = std::string(LANECHASE_BINARY) +
                            " --offscreen --size 540x960 --scene content/scenes/render-smoke.json --frames 30"
                            " --screenshot 29:" +
                            shot.string() + " --data-dir " + (dir / "data").string() + " > " +
                            (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "log.txt");
    ASSERT_TRUE(fs::exists(shot));

    Png png;
    int channels = 0;
    png.pixels.reset(stbi_load(shot.c_str(), &png.width, &png.height, &channels, 4));
    ASSERT_NE(png.pixels, nullptr);
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    const int w = png.width, h = png.height;

    // The magenta marker stands right of the camera: right half only (its lit faces keep no green).
    const auto magenta = [](std::array<int, 3> p) {
        return p[0] > 90 && p[2] > 90 && p[1] < 30 && std::abs(p[0] - p[2]) < 60;
    };
    EXPECT_GT(png.count(w / 2, w, 0, h, magenta), 1500);
    EXPECT_EQ(png.count(0, w / 2, 0, h, magenta), 0);
    // The sky: blue overhead, paler at the horizon where the fog meets it.
    const std::array<int, 3> top = png.at(w / 2, 2);
    EXPECT_GT(top[2], top[0] + 60);
    const std::array<int, 3> horizon = png.at(w / 2, static_cast<int>(h * 0.32f));
    EXPECT_GT(horizon[0], top[0] + 40);
    // The orange title line in the upper part of the picture.
    const auto orange = [](std::array<int, 3> p) {
        return p[0] > 220 && p[1] > 100 && p[1] < 170 && p[2] < 70;
    };
    EXPECT_GT(png.count(0, w, h / 8, h / 3, orange), 800);
    // It is lit: its faces towards the sun are brighter than those turned away.
    EXPECT_GT(png.count(w / 2, w, 0, h, [&](auto p) { return magenta(p) && p[0] > 210; }), 300);
    EXPECT_GT(png.count(w / 2, w, 0, h, [&](auto p) { return magenta(p) && p[0] < 170; }), 300);
    fs::remove_all(dir);
}

} // namespace
