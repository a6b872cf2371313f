/*
 * Follows handles through adding, removing and slot reuse in a pool.
 */
#include "engine/render/HandlePool.h"
#include "engine/render/RenderTypes.h"
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HandlePoolTest, aRemovedResourcesHandleGoesStaleAndItsSlotIsReused) {
    HandlePool<int, MeshId> pool;
    const MeshId a = pool.add(7);
    const MeshId b = pool.add(8);
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(*pool.get(a), 7);
    EXPECT_EQ(*pool.get(b), 8);
    int removed = 0;
    EXPECT_TRUE(pool.remove(a, removed));
    EXPECT_EQ(removed, 7);
    EXPECT_EQ(pool.get(a), nullptr);
    EXPECT_FALSE(pool.remove(a, removed));
    const MeshId c = pool.add(9);
    EXPECT_EQ(c.index, a.index);
    // The index is the same but the handles differ, which is how the pool refuses the old handle
    // after its slot has a new owner.
    EXPECT_NE(c, a);
    EXPECT_EQ(pool.get(a), nullptr);
    EXPECT_EQ(*pool.get(c), 9);
    EXPECT_EQ(pool.get(MeshId{}), nullptr);
    int sum = 0;
    pool.forEach([&](int v) { sum += v; });
    // 8 + 9: the removed 7 is not visited.
    EXPECT_EQ(sum, 17);
}

} // namespace
} // namespace engine
