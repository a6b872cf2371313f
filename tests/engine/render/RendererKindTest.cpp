/*
 * Checks which renderer names count as software rasterisers.
 */
#include "engine/render/RendererKind.h"
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RendererKindTest, tellsCpuRasterisersFromGpus) {
    struct Case {
        const char* name;
        bool software;
    };
    // The first and fifth names both mention LLVM, so that word alone cannot decide. An empty name
    // counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareRenderer(c.name), c.software) << c.name;
}

} // namespace
} // namespace engine
