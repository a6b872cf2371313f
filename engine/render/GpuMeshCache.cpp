/*
 * Maps mesh addresses to device meshes, creating or refilling on get() and destroying on sweep().
 * Entries hold weak pointers, so the cache does not keep meshes alive, and an expired one reveals
 * that an address has been reused.
 */
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshSource.h"
#include "engine/render/RenderDevice.h"

namespace engine {

MeshId GpuMeshCache::get(const MeshSource& source) {
    const std::shared_ptr<const MeshData>& mesh = source.meshHandle();
    if (!mesh || mesh->empty()) return {};
    const std::uint64_t revision = source.meshRevision();
    auto it = entries_.find(mesh.get());
    if (it == entries_.end()) {
        const MeshId id = device_.createMesh(*mesh);
        entries_.emplace(mesh.get(), Entry{mesh, id, revision});
        return id;
    }
    Entry& e = it->second;
    // A dead mesh whose memory went to this one, or the same one changed in place.
    if (e.mesh.expired() || e.revision != revision) {
        // When the update reports failure, the entry switches to a newly created mesh, so callers
        // should ask for the id again rather than store it.
        if (!device_.updateMesh(e.id, *mesh)) e.id = device_.createMesh(*mesh);
        e.mesh = mesh;
        e.revision = revision;
    }
    return e.id;
}

void GpuMeshCache::sweep() {
    std::erase_if(entries_, [this](auto& entry) {
        if (!entry.second.mesh.expired()) return false;
        device_.destroyMesh(entry.second.id);
        return true;
    });
}

} // namespace engine
