/*
 * Answers whether a viewpoint can be reached, either for a stop or for a bare point. Both entry
 * points funnel into one helper. It first asks the exhibition's structure about the point itself
 * and then, for a viewpoint other than the entry stop's, looks for a walkable path from the entry
 * stop's viewpoint.
 */
#include "ViewpointReach.h"

#include "Connectivity.h"
#include "Env.h"
#include "Exhibition.h"
#include "RuntimeState.h"

#include "structure/Polyline.h"

namespace qem {

namespace {

Reach reachOf(Exhibition& exhibition, const Ogre::Vector3& point, bool isEntry)
{
    Env* environment = exhibition.getEnvironment();
    const Stop* entry = exhibition.getEntryStop();
    // With no environment, no entry stop or no structure there is nothing to judge against, so the
    // viewpoint counts as reached.
    if (!environment || !entry)
        return Reach::Reached;
    const Ogre::Vector3 entryPoint = entry->getViewpoint().getPose().position;
    Connectivity* structure = exhibition.structure(false);
    if (!structure)
        return Reach::Reached;
    if (const Reach reached = structure->reach(point); reached != Reach::Reached)
        return reached;
    // A way from the entry stop tells only when the entry stop itself stands where a carry can start.
    if (!isEntry && structure->reach(entryPoint) == Reach::Reached &&
        !findPath(*environment, entryPoint, point))
        return Reach::NoWay;
    return Reach::Reached;
}

} // namespace

Reach viewpointReach(Exhibition& exhibition, const Stop& stop)
{
    return reachOf(exhibition, stop.getViewpoint().getPose().position, &stop == exhibition.getEntryStop());
}

Reach viewpointReach(Exhibition& exhibition, const Ogre::Vector3& point)
{
    return reachOf(exhibition, point, false);
}

} // namespace qem
