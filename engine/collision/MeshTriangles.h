#pragma once

#include "ScopeletExport.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <OgreMatrix4.h>

#include <memory>

namespace Ogre {
class Mesh;
}

namespace scopelet {

/// Every triangle of `mesh`, each vertex taken through `transform`, as one triangle mesh for a static
/// collision shape. Positions come from the shared or the sub-mesh's own vertex data (3- or 4-float
/// positions), indices may be 16 or 32 bits wide, and the vertex and index start offsets are honoured.
/// Triangle lists, strips and fans are read (strips keep one winding); sub-meshes of points, lines or other
/// kinds are left out, as are triangles with a repeated vertex or an index outside the vertex data. Returns
/// null when nothing is left: Bullet cannot build a shape on an empty mesh. Hardware buffers are locked for
/// reading, so this is meant for the moments a model is added, not for every frame.
SCOPELET_EXPORT std::unique_ptr<btTriangleMesh> meshTriangles(const Ogre::Mesh& mesh,
                                                              const Ogre::Affine3& transform);

} // namespace scopelet
