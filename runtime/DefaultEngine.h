#pragma once

// The program's camera-composition engine: the process-wide engine record with its particle-swarm solver and
// geometric evaluator, and the engine camera in which a search leaves the best pose. The record and camera
// live in the runtime state from scene set-up to teardown; the document stores the solver and evaluator in
// its "zov" element.

#include <functional>
#include <memory>
#include <string>

class TiXmlElement;
class ZOVCameraEvaluator;
class ZOVSolver;

namespace Ogre {
class SceneManager;
}

/// At scene set-up, once per process: the solver "QEM Solver" (300 particles, c1 0.5, c2 0.5, inertia
/// from 1.0 down to 0.5, 200 iterations, strategy "any"), the evaluator "QEM Evaluator" (geometric) on the
/// scene manager, the engine record holding both with no problem, and the engine camera "QEM-ZOV Camera" with
/// the given clip distances on a node of its own below the root node. Nothing when the record exists already.
void createDefaultEngine(Ogre::SceneManager* sceneManager, float nearClip, float farClip);

namespace qem {
/// At teardown: destroys the engine camera with its node and frees the record with its solver and evaluator
/// (every problem set up on the evaluator lets go of it first). Not the problem it points to, which is a
/// stop's.
void destroyDefaultEngine();
} // namespace qem

/// A new "zov" element for the document holding the engine record's "solver" and then its "evaluator" (each
/// when there is one; no problem). The caller links it into its tree.
TiXmlElement* writeEngineXml();

namespace qem {
/// A document's engine settings, read and not yet the engine record's: none of either when the document has
/// no "zov" element.
struct EngineSettings
{
    std::unique_ptr<ZOVSolver> solver;
    std::unique_ptr<ZOVCameraEvaluator> evaluator;

    EngineSettings();
    EngineSettings(EngineSettings&&) noexcept;
    EngineSettings& operator=(EngineSettings&&) noexcept;
    ~EngineSettings();
};

/// Reads a document's "zov" element: its first "solver" and its first "evaluator" (made on the runtime's
/// scene manager). Throws the engine's error text (a std::string) when either cannot be read. Nothing
/// without the element or without an engine record.
EngineSettings readEngineSettings(const TiXmlElement* element);
/// Makes the settings' solver and evaluator the engine record's, freeing the ones they replace
/// (scopelet::replaceEvaluator: whatever was set up on the old evaluator lets go of it first); a part the
/// settings lack stays as it is.
void useEngineSettings(EngineSettings settings);
/// Both: the engine record takes a document's "zov" element, or stays as it was when it cannot be read.
void readEngineXml(const TiXmlElement* element);

/// Gives the engine record a new solver and evaluator with the start-up settings of createDefaultEngine, as
/// a new exhibition starts with them, freeing the ones replaced as readEngineXml does. Nothing without a
/// record.
void useDefaultEngineSettings();

/// Runs a call into the camera engine, which throws its errors as texts: the text of the failure, or empty
/// text when the call succeeded.
std::string engineFailure(const std::function<void()>& call);
} // namespace qem
