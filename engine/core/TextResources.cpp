/*
 * Looks up a text by name, first among those put in memory, then as a .txt file in the folder.
 * Files are read anew on each request, so an edited one shows at the next load.
 */
#include "engine/core/TextResources.h"

#include <fstream>
#include <iterator>

namespace engine {

TextResources::TextResources() : folder_(std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "text") {}

void TextResources::put(std::string name, std::string text) {
    given_.insert_or_assign(std::move(name), std::move(text));
}

// A file of the same name becomes visible again.
void TextResources::remove(std::string_view name) {
    if (auto it = given_.find(name); it != given_.end()) given_.erase(it);
}

std::optional<std::string> TextResources::load(std::string_view name) const {
    if (auto it = given_.find(name); it != given_.end()) return it->second;
    // A name is one file in the folder, never a path out of it.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.')
        return std::nullopt;
    // Binary mode keeps the file's line endings as they are.
    std::ifstream in(folder_ / (std::string(name) + ".txt"), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

} // namespace engine
