#pragma once

// The expert window of the editor's Stops page, run modally and destroyed when it closes: the problem
// settings of a stop ("ZOV Problem Settings": the computation panel beside the problem panel), which Compute
// opens in expert mode. The engine settings ("ZOV Settings") are the editor's own dialog around the solver
// and evaluator panel.

#include <string>
#include <vector>

class Exhibition;
class ListenerComputation;
class ZOVProblem;
class wxWindow;

namespace Ogre {
class Entity;
}

namespace qem {

/// The entities a constraint may target: those of every item of the exhibition, items in list order and
/// each item's entities in order.
std::vector<Ogre::Entity*> candidateEntities(const Exhibition& exhibition);

/// The expert "Compute" of the Stops page: the dialog "ZOV Problem Settings", 600 x 500, with a computation
/// panel (the engine camera as the computed camera, the first-person camera as the user camera, the runtime's
/// engine record, `listener` told of computed cameras) beside a problem panel over `problem` (the candidate
/// entities, named by their items; the environment's bounding box as the scene box). Runs it modally; when
/// it has closed no target stays highlighted. Nothing without an exhibition, a problem or the runtime's
/// engine.
void runProblemSettingsDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                              ListenerComputation* listener);

} // namespace qem
