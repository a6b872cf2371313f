/*
 * Rejects an image whose byte count does not fit its size, then hands it to the stb writer; either
 * failure becomes an exception naming the path.
 */
#include "engine/render/Image.h"
#include <stb_image_write.h>

namespace engine {

void writePng(const std::string& path, const Image& image) {
    // A size of -1 by -1 would also give 4 here, so the comparison alone is not enough and the
    // sign checks are needed too.
    const std::size_t expected =
        static_cast<std::size_t>(image.size.x) * static_cast<std::size_t>(image.size.y) * 4;
    if (image.size.x <= 0 || image.size.y <= 0 || image.rgba.size() != expected)
        throw ImageWriteError("image has no pixels or a wrong size, not written: " + path);
    if (!stbi_write_png(path.c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4))
        throw ImageWriteError("cannot write PNG file: " + path);
}

} // namespace engine
