/*
 * Writes small images as PNG files and reads them back with stb_image, then checks that bad paths
 * and mismatched sizes throw.
 */
#include "engine/render/Image.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

TEST(ImageTest, pngFilesHoldTheRowsTopFirstAsWritten) {
    Image image;
    image.size = {3, 2};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Every pixel gets its own value, so swapped rows or columns would show. Pixel (2, 1)
            // holds 100 + 20 = 120, and 255 - 120 = 135 in green.
            const auto v = static_cast<std::uint8_t>(y * 100 + x * 10);
            image.rgba.insert(image.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 7, 255});
        }
    EXPECT_EQ(image.at(2, 1), glm::u8vec4(120, 135, 7, 255));
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("lanechase-image-test-" + std::to_string(::getpid()) + ".png");
    writePng(file.string(), image);
    int w = 0, h = 0, channels = 0;
    unsigned char* loaded = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    const bool same = std::equal(image.rgba.begin(), image.rgba.end(), loaded);
    stbi_image_free(loaded);
    EXPECT_TRUE(same);
}

TEST(ImageTest, unwritableFilesAndMisshapenImagesAreErrorsNamingThePath) {
    Image image;
    image.size = {1, 1};
    image.rgba = {1, 2, 3, 4};
    const std::string bad = "/nonexistent-dir/shot.png";
    try {
        writePng(bad, image);
        FAIL() << "no error";
    } catch (const ImageWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
    }
    // The size now asks for two pixels, or 8 bytes, while the data holds 4.
    image.size = {2, 1};
    EXPECT_THROW(writePng("/tmp/never-written.png", image), ImageWriteError);
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

} // namespace
} // namespace engine
