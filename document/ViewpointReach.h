#pragma once

// Whether a visitor can be carried to a stop's viewpoint: the editor tells the author when a viewpoint that
// was set or computed lies where no carry reaches, so that the visit would take its visitors there at once.

#include "Connectivity.h"

#include <OgreVector.h>

class Exhibition;
class Stop;

namespace qem {

/// Whether a visitor can be carried to the stop's viewpoint: from the walkable squares around it
/// (Connectivity::reach) and, for a stop other than the entry stop whose viewpoint is reached so, along a
/// walkable way from the entry stop's viewpoint (qem::findPath). The environment's structure is taken as
/// it stands (a save, or a computation, brings it up to date), or made when there is none yet.
Reach viewpointReach(Exhibition& exhibition, const Stop& stop);
/// The same for a viewpoint at `point` of a stop other than the entry stop (one the author is about to take,
/// a computed camera say).
Reach viewpointReach(Exhibition& exhibition, const Ogre::Vector3& point);

} // namespace qem
