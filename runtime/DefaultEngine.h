#pragma once

// The program's camera-composition engine: the process-wide engine record with its particle-swarm solver and
// geometric evaluator, and the engine camera in which a search leaves the best pose. The record and camera
// live in the runtime state from scene set-up to teardown; the document stores the solver and evaluator in
// its "zov" element.

#include <functional>
#include <string>

class TiXmlElement;

namespace Ogre {
class SceneManager;
}

/// At scene set-up, once per process: the solver "QEM Solver" (300 particles, c1 0.5, c2 0.5, inertia
/// from 1.0 down to 0.5, 200 iterations, strategy "any"), the evaluator "QEM Evaluator" (geometric) on the
/// scene manager, the engine record holding both with no problem, and the engine camera "QEM-ZOV Camera" with
/// the given clip distances on a node of its own below the root node. Nothing when the record exists already.
void createDefaultEngine(Ogre::SceneManager* sceneManager, float nearClip, float farClip);

namespace qem {
/// At teardown: destroys the engine camera with its node and frees the record. The solver, the evaluator
/// and the problem it points to are not released: stops' problems may still point at the evaluator.
void destroyDefaultEngine();
} // namespace qem

/// A new "zov" element for the document holding the engine record's "solver" and then its "evaluator" (each
/// when there is one; no problem). The caller links it into its tree.
TiXmlElement* writeEngineXml();

namespace qem {
/// Reads a document's "zov" element: its first "solver" and its first "evaluator" (made on the runtime's
/// scene manager) become the engine record's. Throws the engine's error text (a std::string) when either
/// cannot be read, leaving the record as it was. Without the element the record keeps its solver and
/// evaluator. The solver and evaluator replaced are not released.
void readEngineXml(const TiXmlElement* element);

/// Gives the engine record a new solver and evaluator with the start-up settings of createDefaultEngine, as
/// a new exhibition starts with them. The ones replaced are not released: stops' problems may still point
/// at the evaluator. Nothing without a record.
void useDefaultEngineSettings();

/// Runs a call into the camera engine, which throws its errors as texts: the text of the failure, or empty
/// text when the call succeeded.
std::string engineFailure(const std::function<void()>& call);
} // namespace qem
