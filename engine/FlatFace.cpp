#include "FlatFace.h"

#include "MeshTriangles.h"
#include "OgreBulletConvert.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreNode.h>

#include <cmath>

namespace scopelet {

namespace {

/// Of the triangles' areas, the share that must look one way for a face to show to one side only.
constexpr btScalar kOneSided = 0.5;

/// The sum of the triangles' normals, each as long as twice its triangle's area, and the sum of their
/// lengths.
struct NormalSum : btInternalTriangleIndexCallback
{
    void internalProcessTriangleIndex(btVector3* triangle, int, int) override
    {
        const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        sum += normal;
        total += normal.length();
    }
    btVector3 sum{0, 0, 0};
    btScalar total = 0;
};

Ogre::Vector3 nodeScale(const Ogre::Entity& entity)
{
    const Ogre::Node* node = entity.getParentNode();
    return node ? node->_getDerivedScale() : Ogre::Vector3::UNIT_SCALE;
}

} // namespace

std::optional<Ogre::Vector3> flatFace(const Ogre::Entity& entity)
{
    const Ogre::AxisAlignedBox& own = entity.getBoundingBox();
    if (!own.isFinite() || !entity.getMesh())
        return std::nullopt;
    Ogre::Vector3 size = own.getSize() * nodeScale(entity);
    for (int axis = 0; axis < 3; ++axis)
        size[axis] = std::abs(size[axis]);
    int thin = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (size[axis] < size[thin])
            thin = axis;
    const float face = std::max(size[(thin + 1) % 3], size[(thin + 2) % 3]);
    if (!(face > 0) || size[thin] > kFlatDepth * face)
        return std::nullopt;
    const std::unique_ptr<btTriangleMesh> triangles =
        meshTriangles(*entity.getMesh(), Ogre::Affine3::IDENTITY);
    if (!triangles)
        return std::nullopt;
    NormalSum normals;
    const btVector3 everywhere(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    triangles->InternalProcessAllTriangles(&normals, -everywhere, everywhere);
    if (!(normals.total > 0))
        return std::nullopt;
    if (normals.sum.length() >= kOneSided * normals.total)
        return toOgre(normals.sum.normalized());
    Ogre::Vector3 axis = Ogre::Vector3::ZERO;
    axis[thin] = 1.0f;
    return axis;
}

Ogre::Vector3 faceInWorld(const Ogre::Entity& entity, const Ogre::Vector3& normal)
{
    // A normal goes through a scaling by its inverse; an axis scaled to nothing takes the whole normal.
    const Ogre::Node* node = entity.getParentNode();
    const Ogre::Vector3 scale = nodeScale(entity);
    Ogre::Vector3 scaled = normal;
    bool flattened = false;
    for (int axis = 0; axis < 3; ++axis)
        flattened = flattened || (scale[axis] == 0 && normal[axis] != 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (flattened)
            scaled[axis] = scale[axis] == 0 ? normal[axis] : 0.0f;
        else
            scaled[axis] = normal[axis] / scale[axis];
    }
    if (node)
        scaled = node->_getDerivedOrientation() * scaled;
    return scaled.normalisedCopy();
}

} // namespace scopelet
