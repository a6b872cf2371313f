#pragma once
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class MeshSource;
class RenderDevice;
struct MeshData;

// The GPU copies of the meshes the renderers draw, one per mesh however many objects share it,
// refilled when a mesh changes in place (text) and freed once no one holds the mesh any more.
class GpuMeshCache {
public:
    explicit GpuMeshCache(RenderDevice& device) : device_(device) {}
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // None for a source without triangles.
    MeshId get(const MeshSource& source);
    // Frees the copies of meshes that are gone.
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        MeshId id;
        std::uint64_t revision = 0;
    };
    RenderDevice& device_;
    std::unordered_map<const MeshData*, Entry> entries_;
};

} // namespace engine
