#pragma once

// What a binary mesh file names beside its geometry: the materials of its parts and its skeleton. Read from
// the chunks the renderer's mesh serialiser writes (any version, either byte order), without loading the
// geometry. Needs no renderer.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace qem {

struct MeshNames
{
    /// The material of each part (sub-mesh) in order; a part without one gives an empty name.
    std::vector<std::string> materials;
    /// The skeleton file the mesh is animated by; empty for none.
    std::string skeleton;
};

/// The names `mesh` holds; none when it is not a mesh file (no mesh header, or cut short inside a name).
std::optional<MeshNames> readMeshNames(std::istream& mesh);

} // namespace qem
