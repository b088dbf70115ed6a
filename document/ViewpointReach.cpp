#include "ViewpointReach.h"

#include "Connectivity.h"
#include "Env.h"
#include "Exhibition.h"
#include "RuntimeState.h"

#include "structure/Polyline.h"

namespace qem {

namespace {

ViewpointReach reachOf(Exhibition& exhibition, const Ogre::Vector3& point, bool isEntry)
{
    Env* environment = exhibition.getEnvironment();
    const Stop* entry = exhibition.getEntryStop();
    if (!environment || !entry)
        return ViewpointReach::Reached;
    const NavigationSettings& avatar = runtime().navigation.settings;
    const Ogre::Vector3 entryPoint = entry->getViewpoint().getPose().position;
    Connectivity* structure =
        environment->getConnectivity(Ogre::Vector3(avatar.radius, avatar.height, avatar.step), entryPoint.y);
    if (!structure)
        return ViewpointReach::Reached;
    switch (structure->reach(point)) {
    case Connectivity::Reach::InsideSomething:
        return ViewpointReach::InsideSomething;
    case Connectivity::Reach::OutsideCells:
        return ViewpointReach::OutsideCells;
    case Connectivity::Reach::CutOff:
        return ViewpointReach::CutOff;
    case Connectivity::Reach::Reached:
        break;
    }
    // A way from the entry stop tells only when the entry stop itself stands where a carry can start.
    if (!isEntry && structure->reach(entryPoint) == Connectivity::Reach::Reached &&
        !findPath(*environment, entryPoint, point))
        return ViewpointReach::NoWayFromEntry;
    return ViewpointReach::Reached;
}

} // namespace

ViewpointReach viewpointReach(Exhibition& exhibition, const Stop& stop)
{
    return reachOf(exhibition, stop.getViewpoint().getPose().position, &stop == exhibition.getEntryStop());
}

ViewpointReach viewpointReach(Exhibition& exhibition, const Ogre::Vector3& point)
{
    return reachOf(exhibition, point, false);
}

} // namespace qem
