#pragma once
#include <string_view>

namespace engine {

// Whether a GL renderer's name (GL_RENDERER) is one that draws on the CPU.
bool isSoftwareRenderer(std::string_view rendererName);

} // namespace engine
