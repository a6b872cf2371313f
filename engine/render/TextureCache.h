#pragma once
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;
class RenderDevice;

// Textures by name for the materials: those added in code, else <dir>/NAME.png read on first use.
// A name that cannot be read is said once in the log and draws untextured.
class TextureCache {
public:
    TextureCache(RenderDevice& device, std::filesystem::path dir, Log& log)
        : device_(device), dir_(std::move(dir)), log_(log) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Rows from the top of the picture down, as image files hold them; replaces one of that name.
    void add(std::string_view name, const Image& image);
    TextureId get(std::string_view name);

private:
    TextureId upload(const Image& image, TextureId existing);

    RenderDevice& device_;
    std::filesystem::path dir_;
    Log& log_;
    std::map<std::string, TextureId, std::less<>> textures_;
};

} // namespace engine
