#pragma once

// What the scene writers read of a sub-mesh: one kind of per-vertex values (positions or one set of texture
// coordinates) and the triangles, straight from the vertex and index buffers of a loaded mesh.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ogre {
class Mesh;
class SubMesh;
} // namespace Ogre

/// The values of `vertexCount` vertices (`points` holds 3 floats per vertex for positions, 2 for texture
/// coordinates) and the triangles that use them (`indices`, 3 per triangle, counted from the first vertex).
struct SubMeshGeometry
{
    std::size_t vertexCount = 0;
    std::vector<float> points;
    std::vector<std::uint32_t> indices;
};

/// The positions (semantic position, index 0) and triangles of `subMesh`, a triangle list of `mesh`: its own
/// vertex data, or the mesh's shared one when it uses shared vertices. The vertices begin at the vertex
/// data's start and the indices at the index data's start; the index count is rounded down to whole
/// triangles, 16- or 32-bit indices alike. A sub-mesh drawn without indices gives its vertices in order. Any
/// vertex element type is read as floats (normalised types scaled to their range). Without a position
/// element, or when a buffer cannot be read (reported to the renderer's log), both lists are empty.
SubMeshGeometry readPositions(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh);

/// The texture coordinates of set `set` (u, and 1 - v: the renderer counts v from the top of the image, the
/// scene formats from its bottom) and the triangles of `subMesh`, as readPositions reads them. Without
/// coordinates of that set both lists are empty.
SubMeshGeometry readTexCoords(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh, unsigned short set);

/// Whether both lists have the same length and the same entries.
bool sameIndexLists(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
