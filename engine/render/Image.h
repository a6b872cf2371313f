#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top of the picture down (the order image files use).
struct Image {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;

    // x from the left, y from the top.
    glm::u8vec4 at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) *
            4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class ImageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a PNG file; throws ImageWriteError naming the path when it cannot.
void writePng(const std::string& path, const Image& image);

} // namespace engine
