#pragma once
#include "engine/gui/GuiStyle.h"
#include "engine/gui/Rect.h"

#include <string_view>

struct ImDrawList;
struct ImFont;

namespace engine {

// Draws text inside a rect: broken into lines at '\n' and (when the style wraps) at the rect's
// width, each line placed by the alignment, everything clipped to the rect.
void drawText(ImDrawList& list, const ImFont& font, const Rect& rect, std::string_view text,
              const GuiStyle& style, Align align);

} // namespace engine
