#pragma once

#include "ScopeletExport.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <memory>

namespace scopelet {

/// The quantised bounding-volume tree that a `btBvhTriangleMeshShape` walks, for the triangles of `mesh`
/// within the box `aabbMin`-`aabbMax` (the shape's own bounds). The tree is the one Bullet's own build makes,
/// node for node and bit for bit (the same splits, the same quantised boxes, the same subtree headers), so
/// every query answers exactly as before; it is only made sooner, because each leaf's box is read back from
/// its quantised form once rather than again on every level of the tree. Hand it to the shape with
/// `setOptimizedBvh` (the shape then leaves it to its owner); it must outlive the shape.
SCOPELET_EXPORT std::unique_ptr<btOptimizedBvh>
buildMeshTree(btStridingMeshInterface& mesh, const btVector3& aabbMin, const btVector3& aabbMax);

} // namespace scopelet
