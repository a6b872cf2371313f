#pragma once
#include <cstdint>
#include <span>

namespace engine {

// One draw item's place in a view's order.
struct DrawKey {
    std::uint32_t item = 0; // index into the view's draw list
    float depth = 0.0f;     // of its bounds centre along the camera's view direction
    bool blended = false;   // transparent or a blob shadow
};

// Opaque items first, near to far (hidden pixels are rejected early), then blended items far to
// near so each blends over what lies behind it. Ties keep list order.
void sortDrawOrder(std::span<DrawKey> keys);

} // namespace engine
