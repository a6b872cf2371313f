/*
 * Tells CPU rasterisers from GPUs by looking for known marks anywhere in the lower-cased name, so
 * "llvmpipe (LLVM 15.0)" matches.
 */
#include "engine/render/RendererKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

bool isSoftwareRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    // The parameter is an unsigned char because std::tolower is undefined for negative character
    // values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's rasterisers name themselves so; other CPU renderers say "software".
    constexpr std::array<std::string_view, 3> marks{"llvmpipe", "softpipe", "software"};
    return std::any_of(marks.begin(), marks.end(),
                       [&](std::string_view mark) { return name.find(mark) != std::string::npos; });
}

} // namespace engine
