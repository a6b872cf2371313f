/*
 * Turns pictures into device textures and remembers each id under a name. A lookup is answered
 * from the map; only a miss decodes a PNG file, while add() fills or replaces an entry directly.
 * Both ways end in upload(), which reverses the rows first because pictures arrive top row first.
 */
#include "engine/render/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

#include <stb_image.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// The device takes row 0 at uv y 0, the bottom of the picture.
std::vector<std::uint8_t> bottomRowFirst(const Image& image) {
    // Four bytes per pixel: in a picture 2 wide and 3 high a row is 8 bytes, and source row 0
    // lands at byte 16.
    const std::size_t row = static_cast<std::size_t>(image.size.x) * 4;
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.size.y; ++y)
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
                    flipped.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.size.y - 1 - y) * row));
    return flipped;
}

} // namespace

TextureId TextureCache::upload(const Image& image, TextureId existing) {
    const std::vector<std::uint8_t> rows = bottomRowFirst(image);
    // Updating in place keeps the id that callers may already hold; if the device refuses, a new
    // texture is made.
    if (existing.valid() && device_.updateTexture(existing, image.size, rows)) return existing;
    return device_.createTexture(image.size, rows);
}

void TextureCache::add(std::string_view name, const Image& image) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        textures_.emplace(std::string(name), upload(image, {}));
        return;
    }
    it->second = upload(image, it->second);
}

TextureId TextureCache::get(std::string_view name) {
    if (name.empty()) return {};
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::filesystem::path file = dir_ / (std::string(name) + ".png");
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, StbFree> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4));
    TextureId id;
    if (pixels) {
        Image image;
        image.size = {width, height};
        image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
        id = upload(image, {});
    } else {
        log_.write("texture \"" + std::string(name) + "\" cannot be read from " + file.string() + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + "; drawn without it");
    }
    // A failed read stores its invalid id too, so later calls neither retry the file nor log
    // again.
    textures_.emplace(std::string(name), id);
    return id;
}

} // namespace engine
