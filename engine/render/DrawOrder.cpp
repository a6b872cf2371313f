/*
 * Sorts a view's draw keys in place, by blending first and depth second.
 */
#include "engine/render/DrawOrder.h"
#include <algorithm>

namespace engine {

void sortDrawOrder(std::span<DrawKey> keys) {
    std::sort(keys.begin(), keys.end(), [](const DrawKey& a, const DrawKey& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.depth != b.depth) return a.blended ? a.depth > b.depth : a.depth < b.depth;
        // std::sort is not stable, so the index has to settle ties.
        return a.item < b.item;
    });
}

} // namespace engine
