#pragma once

#include "EngineOwnership.h"
#include "ScopeletExport.h"

#include <memory>
#include <string>

class TiXmlElement;
class PSOSolver;
class ZOVCameraEvaluator;
class ZOVConstraint;
class ZOVProblem;
class ZOVSolver;
class ZOVTarget;
class ZovCore;

namespace Ogre {
class SceneManager;
}

/// Reads and writes the engine's objects as XML elements: "problem" (with its "constraints"), "constraint",
/// "solver", "evaluator" and "zov" (a whole engine record). Numbers are written with six significant digits
/// in the C locale's form ("0.5", "300", vectors "1.5 2 -3") and read leniently: a real that cannot be read
/// is 0, a vector with the wrong number of parts the zero vector.
///
/// Failures are thrown as narrow strings naming the element and the reason, nested as the elements are:
/// "Error in parsing the problem 'p': Error in parsing the constraint 'c': entity 'vase' not found in the
/// current scene". A reader that fails releases everything it built; one that succeeds hands over every new
/// object to the caller: the problem, its two boxes, its constraints and their targets, the solver, the
/// evaluator, the record. The program reads through the owning forms below the class (scopelet::readProblem
/// and the others), which say so in their types; these raw forms are theirs released, for callers that free
/// through EngineOwnership.h themselves. Elements the writers return are new and belong to whoever links them
/// into a tree. No state; one thread at a time.
class SCOPELET_EXPORT SerializerKRD
{
public:
    /// A "problem" element: id, the position and look-at boxes' corners, the roll and field-of-view ranges,
    /// and a "constraints" child with one "constraint" per constraint in id order. Needs both boxes.
    static TiXmlElement* GET_XML(ZOVProblem* problem);
    /// A "constraint" element: id, type name, weight, times, range, desired value, the targets' entity names
    /// ("object0", "object1") and the extras of its kind ("horizontal", "descriptor", the frame corners as
    /// "FrameUpperRightCorner" = lower right and "FrameLowerLeftCorner" = upper left).
    static TiXmlElement* GET_XML(ZOVConstraint* constraint);
    /// A "solver" element: id and type, and for a particle swarm its parameters and strategy.
    static TiXmlElement* GET_XML(ZOVSolver* solver);
    /// An "evaluator" element: id and type.
    static TiXmlElement* GET_XML(ZOVCameraEvaluator* evaluator);
    /// A "zov" element with a "problem", a "solver" and an "evaluator" child, each when the record has one.
    static TiXmlElement* GET_XML(ZovCore* core);

    /// A new problem from a "problem" element, its targets resolved by entity name in the scene. Every
    /// attribute is required; a missing "constraints" child reads as no constraints, and of two constraints
    /// with one id the first is kept (the other is released). The problem's camera evaluator is left unset.
    static ZOVProblem* GET_PROBLEM(Ogre::SceneManager* sceneManager, const TiXmlElement* element);
    /// A new constraint of the kind its "type" names, with new targets. A "type" that names no kind is
    /// refused ("type '<name>' not recognized"), as are bad "descriptor" values (not finite, or outside 0 to
    /// 5 once truncated).
    static ZOVConstraint* GET_CONSTRAINT(Ogre::SceneManager* sceneManager, const TiXmlElement* element);
    /// A new, configured particle-swarm solver. Values that cannot drive a search are refused with the text
    /// of scopelet::checkPSOParameters.
    static PSOSolver* GET_SOLVER(const TiXmlElement* element);
    /// A new evaluator of the kind its "type" names.
    static ZOVCameraEvaluator* GET_EVALUATOR(Ogre::SceneManager* sceneManager, const TiXmlElement* element);
    /// A new engine record from the first "problem", "solver" and "evaluator" children of a "zov" element.
    static ZovCore* GET_ZOV(Ogre::SceneManager* sceneManager, const TiXmlElement* element);

    /// The attribute's text; throws "attribute '<name>' not found".
    static std::string GET(const TiXmlElement* element, const std::string& name);
    /// The attribute read as a real (0 when it is not a number; beyond the float range it is infinite).
    static float GET_FLOAT(const TiXmlElement* element, const std::string& name);
    /// A new target on the entity the attribute names; throws "entity '<name>' not found in the current
    /// scene" when the scene has no such entity.
    static ZOVTarget* GET_TARGET(Ogre::SceneManager* sceneManager, const TiXmlElement* element,
                                 const std::string& name);

    /// Writes the real in the C locale's form.
    static void SET_ATTRIBUTE(float value, TiXmlElement* element, const std::string& name);
    /// Writes the target's entity name; nothing for an empty target.
    static void SET_ATTRIBUTE(ZOVTarget* target, TiXmlElement* element, const std::string& name);

    /// Writes a copy of the element as the only child of a document "KRD" to the file. The file is replaced
    /// only once the whole document is written; on failure it is left as it was and "file '<name>' could not
    /// be written" is thrown.
    static void SAVE(TiXmlElement* element, const std::string& fileName);
    /// A new problem with the same id, boxes (shared) and ranges, holding the same constraints (shared); its
    /// camera evaluator is left unset. The copy is shallow: it owns nothing it points to, and is freed with a
    /// plain `delete`, never through scopelet::releaseProblem or a scopelet::ProblemPtr, which would free the
    /// boxes, constraints and targets the given problem still holds. It must not outlive what it shares.
    static ZOVProblem* Clone(ZOVProblem* problem);
};

namespace scopelet {

/// SerializerKRD::GET_PROBLEM, GET_CONSTRAINT, GET_SOLVER and GET_EVALUATOR, the result owned by the pointer
/// returned (a problem or a constraint with everything it points to, see EngineOwnership.h).
SCOPELET_EXPORT ProblemPtr readProblem(Ogre::SceneManager* sceneManager, const TiXmlElement* element);
SCOPELET_EXPORT ConstraintPtr readConstraint(Ogre::SceneManager* sceneManager, const TiXmlElement* element);
SCOPELET_EXPORT std::unique_ptr<PSOSolver> readSolver(const TiXmlElement* element);
SCOPELET_EXPORT std::unique_ptr<ZOVCameraEvaluator> readEvaluator(Ogre::SceneManager* sceneManager,
                                                                  const TiXmlElement* element);

} // namespace scopelet
