#pragma once

namespace engine {

class RenderScene;

// A component's place in one of the RenderScene's lists while it is enabled. A copy of the component
// (instantiate) starts unlisted.
struct Listing {
    RenderScene* scene = nullptr;
    int slot = -1;

    Listing() = default;
    Listing(const Listing&) {}
    Listing& operator=(const Listing&) { return *this; }
};

} // namespace engine
