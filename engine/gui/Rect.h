#pragma once

namespace engine {

// A rectangle of the immediate-mode GUI in screen pixels, with the origin at the TOP left and y
// growing downwards, as GUI layouts are usually written ("a label at x 10, y 10"). The engine's
// screen (and Input's pointer) has its origin at the bottom left; the GUI converts the pointer.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

} // namespace engine
