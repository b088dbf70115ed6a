#include "StandingGround.h"

#include "SceneHelpers.h"
#include "Walking.h"

#include "MgrIntersectionTest.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <map>

namespace qem {

namespace {

/// Probes of the ground along each side of the environment's ground plan.
constexpr int kProbesAlong = 16;
/// Ground heights within this of each other are one floor, metres.
constexpr float kSameFloor = 0.01f;
/// How many surfaces of things standing on the environment a look down passes through before it gives up.
constexpr int kMostPassed = 16;
/// How far below a surface it passed through a look down goes on, metres.
constexpr float kHair = 0.001f;

bool partOf(const Ogre::Entity* entity, const Ogre::SceneNode* environment)
{
    for (const Ogre::Node* node = entity ? entity->getParentNode() : nullptr; node; node = node->getParent())
        if (node == environment)
            return true;
    return false;
}

/// The height of the first surface of the environment below `from` within `length`; what else stands there
/// (an item) is looked through.
std::optional<float> groundBelow(const Ogre::SceneNode* environment, Ogre::Vector3 from, float length)
{
    const float bottom = from.y - length;
    for (int passed = 0; passed < kMostPassed && from.y > bottom; ++passed) {
        const ClosestRayCastHit hit =
            MgrIntersectionTest::RayCheck(from, Ogre::Vector3(from.x, bottom, from.z));
        if (!hit.hit)
            return std::nullopt;
        if (partOf(hit.entity, environment))
            return hit.point.y;
        from.y = hit.point.y - kHair;
    }
    return std::nullopt;
}

} // namespace

std::optional<float> floorUnder(Ogre::SceneNode* environment, const Ogre::Vector3& entry)
{
    const Ogre::AxisAlignedBox scene = getNodeBoundingBox(environment);
    if (!scene.isFinite() || MgrIntersectionTest::IsEnclosed(entry))
        return std::nullopt;
    // Heights in floors of kSameFloor, each with how many probes met it and the sum of their heights.
    std::map<long, std::pair<int, double>> floors;
    const Ogre::Vector3 size = scene.getSize();
    for (int i = 0; i < kProbesAlong; ++i) {
        for (int j = 0; j < kProbesAlong; ++j) {
            const Ogre::Vector3 probe(scene.getMinimum().x + (float(i) + 0.5f) / kProbesAlong * size.x,
                                      entry.y,
                                      scene.getMinimum().z + (float(j) + 0.5f) / kProbesAlong * size.z);
            if (const std::optional<float> ground = groundBelow(environment, probe, kFallProbe)) {
                auto& [count, sum] = floors[std::lround(*ground / kSameFloor)];
                ++count;
                sum += *ground;
            }
        }
    }
    for (const auto& [key, floor] : floors)
        if (2 * floor.first >= kProbesAlong * kProbesAlong)
            return float(floor.second / floor.first);
    return std::nullopt;
}

Ogre::AxisAlignedBox automaticCellBox(Ogre::SceneNode* environment, const Ogre::Vector3& entry,
                                      const std::vector<Ogre::AxisAlignedBox>& items, float avatarHeight)
{
    if (!(avatarHeight > 0.0f))
        return Ogre::AxisAlignedBox();
    const Ogre::AxisAlignedBox scene = getNodeBoundingBox(environment);
    if (const std::optional<float> floor = floorUnder(environment, entry); floor && scene.isFinite())
        return Ogre::AxisAlignedBox(scene.getMinimum().x, *floor, scene.getMinimum().z, scene.getMaximum().x,
                                    *floor + avatarHeight, scene.getMaximum().z);
    Ogre::AxisAlignedBox ground = scene.isFinite() ? scene : Ogre::AxisAlignedBox();
    for (const Ogre::AxisAlignedBox& item : items)
        if (item.isFinite())
            ground.merge(item);
    ground.merge(entry);
    const Ogre::Vector3 margin(kGroundMargin, 0, kGroundMargin);
    return Ogre::AxisAlignedBox(
        Ogre::Vector3(ground.getMinimum().x, entry.y - avatarHeight, ground.getMinimum().z) - margin,
        Ogre::Vector3(ground.getMaximum().x, entry.y, ground.getMaximum().z) + margin);
}

Ogre::AxisAlignedBox standingSlab(const Ogre::AxisAlignedBox& cell, float avatarHeight)
{
    if (!cell.isFinite())
        return Ogre::AxisAlignedBox();
    const float eye = cell.getMinimum().y + avatarHeight;
    return Ogre::AxisAlignedBox(cell.getMinimum().x, eye, cell.getMinimum().z, cell.getMaximum().x,
                                eye + kEyeSlab, cell.getMaximum().z);
}

} // namespace qem
