#pragma once
#include "engine/render/MeshData.h"

#include <cstdint>
#include <memory>

namespace engine {

// What gives a MeshRenderer its mesh: a MeshFilter or a TextMesh on the same object.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    // The mesh in the object's local space; null while there is none. The handle keeps it alive for
    // copies made of it elsewhere (the GPU's) and tells a new mesh from a freed one at its address.
    virtual const std::shared_ptr<const MeshData>& meshHandle() const = 0;
    // Changes whenever the mesh behind the handle changes in place.
    virtual std::uint64_t meshRevision() const = 0;
    // Text is drawn with the font's glyph atlas, blended and unlit.
    virtual bool isText() const { return false; }

    const MeshData* meshData() const { return meshHandle().get(); }

protected:
    MeshSource() = default;
    MeshSource(const MeshSource&) = default;
    MeshSource& operator=(const MeshSource&) = default;
};

} // namespace engine
