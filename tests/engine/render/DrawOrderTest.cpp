/*
 * Checks the order in which draw keys are sorted and which materials count as blended.
 */
#include "engine/render/DrawOrder.h"
#include "engine/render/RenderTypes.h"
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

TEST(DrawOrderTest, opaqueNearToFarThenBlendedFarToNear) {
    std::vector<DrawKey> keys = {{0, 5.0f, true}, {1, 9.0f, false}, {2, 1.0f, false}, {3, 20.0f, true},
                                 {4, 2.0f, true}, {5, 9.0f, false}, {6, -3.0f, false}};
    sortDrawOrder(keys);
    std::vector<std::uint32_t> order;
    for (const DrawKey& k : keys) order.push_back(k.item);
    // Items 1 and 5 tie at depth 9 and keep their input order. The negative depth of item 6 sorts
    // first, and the blended items run 20, 5, 2.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{6, 2, 1, 5, 3, 0, 4}));
}

TEST(DrawOrderTest, blobShadowsAreAlwaysBlended) {
    Material m;
    EXPECT_FALSE(m.blended());
    m.surface = Surface::blobShadow;
    EXPECT_TRUE(m.blended());
    EXPECT_TRUE(Material::blobShadow().blended());
    EXPECT_LT(Material::blobShadow(0.3f).colour.a, 0.31f);
}

} // namespace
} // namespace engine
