/*
 * Reads and writes the engine's XML: a problem with its constraints, a PSO solver, an evaluator,
 * and the "zov" element that holds all three. Readers throw std::string. Each element reader first
 * reads the element's id through idOf, then runs the rest under inContext, so that a failure is
 * wrapped as "Error in parsing the <element> '<id>': <reason>"; a constraint inside a problem thus
 * gets both prefixes. Everything read is held in smart pointers until the whole element has been
 * read, then released to the caller. Writers build TinyXML elements the caller owns, and SAVE
 * writes a file through a temporary one.
 */
#include "SerializerKRD.h"

#include "ConstraintFactory.h"
#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "NumberFormat.h"
#include "ParsingError.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using scopelet::ConstraintPtr;
using scopelet::ProblemPtr;

/// The evaluator kinds the engine XML can name.
std::unique_ptr<ZOVCameraEvaluator> newEvaluator(const std::string& type, Ogre::SceneManager* sceneManager,
                                                 const std::string& id)
{
    // Names must match exactly; the thrown text is later prefixed with the evaluator's id by
    // readEvaluator.
    if (type == "GeometricFirstLazyEvaluator")
        return std::make_unique<GeometricFirstLazyEvaluator>(sceneManager, id);
    if (type == "PixelAccurateEvaluator")
        return std::make_unique<PixelAccurateEvaluator>(sceneManager, id);
    throw std::string("type not recognized");
}

/// A box from two corners as they stand: corners given the wrong way round make an inverted box, which holds
/// no point, instead of tripping the renderer's check of its extents.
Ogre::AxisAlignedBox* newBox(const Ogre::Vector3& lower, const Ogre::Vector3& upper)
{
    // The caller owns the box; the reader stores it straight in the problem.
    auto* box = new Ogre::AxisAlignedBox();
    box->setMinimum(lower);
    box->setMaximum(upper);
    return box;
}

/// The text of the first of two attribute names the element has; a failure names the first.
std::string getEither(const TiXmlElement* element, const char* name, const char* alternative)
{
    // The alternative is read only when the first name is absent and the alternative present. An
    // element with only FrameLowerRightCorner reads that one, while an element with neither
    // reports the first name as missing.
    if (!element->Attribute(name) && element->Attribute(alternative))
        return SerializerKRD::GET(element, alternative);
    return SerializerKRD::GET(element, name);
}

RelativeSpatialDescriptor readDescriptor(const TiXmlElement* element)
{
    // Truncated first, so "4.9" reads as 4. The range is tested on the double before any cast to
    // int, so "6", "1e10" or a NaN (which fails both comparisons) is refused rather than
    // converted.
    const double value = std::trunc(SerializerKRD::GET_FLOAT(element, "descriptor"));
    if (!(value >= RSD_LEFT && value <= RSD_BEHIND))
        throw std::string("'descriptor' must be from 0 to 5");
    return static_cast<RelativeSpatialDescriptor>(static_cast<int>(value));
}

/// The kind a "type" names; a name of no kind (a misspelt one) is refused rather than read as another kind.
ZOVConstraintType readConstraintType(const TiXmlElement* element)
{
    const std::string name = SerializerKRD::GET(element, "type");
    const std::vector<std::string>& names = scopelet::constraintTypeNames();
    // The name is checked against the full list first, so GET_CONSTRAINT_TYPE only ever sees a
    // known name.
    if (std::find(names.begin(), names.end(), name) == names.end())
        throw "type '" + name + "' not recognized";
    return ZOVConstraint::GET_CONSTRAINT_TYPE(name);
}

ConstraintPtr constraintFrom(Ogre::SceneManager* sceneManager, const TiXmlElement* element,
                             const std::string& id)
{
    // Values are gathered here and passed to makeConstraint only at the end, so a fault found
    // earlier builds no constraint.
    scopelet::ConstraintValues v;
    v.id = id;
    v.type = readConstraintType(element);
    // The order of these reads decides which missing attribute is reported: weight, fromTime,
    // toTime, min, max, then value.
    v.weight = SerializerKRD::GET_FLOAT(element, "weight");
    v.startTime = SerializerKRD::GET_FLOAT(element, "fromTime");
    v.endTime = SerializerKRD::GET_FLOAT(element, "toTime");
    v.min = SerializerKRD::GET_FLOAT(element, "min");
    v.max = SerializerKRD::GET_FLOAT(element, "max");
    v.desired = SerializerKRD::GET_FLOAT(element, "value");

    // The extras of the kind, then the second target, then the first: a document with several faults reports
    // the first of them in this order.
    switch (v.type) {
    case ZOV_ORIENTATION:
        // Ogre's parseBool reads text it does not recognise as false.
        v.horizontal = Ogre::StringConverter::parseBool(SerializerKRD::GET(element, "horizontal"));
        break;
    case ZOV_RELATIVE_SPATIAL_LOCATION:
        v.descriptor = readDescriptor(element);
        break;
    case ZOV_FRAMING:
        // Documents written before the corner names were settled carry the lower-right and upper-left
        // corners under their own names; both forms are read.
        v.lowerRight =
            scopelet::parseVector2(getEither(element, "FrameUpperRightCorner", "FrameLowerRightCorner"));
        v.upperLeft =
            scopelet::parseVector2(getEither(element, "FrameLowerLeftCorner", "FrameUpperLeftCorner"));
        break;
    default:
        break;
    }
    // Each target goes straight into a unique_ptr, so a throw from a later read frees the ones
    // already made.
    const auto target = [&](const char* name) {
        return std::unique_ptr<ZOVTarget>(SerializerKRD::GET_TARGET(sceneManager, element, name));
    };
    // Only kinds with two targets read object1. If object0 then fails, the second target is freed
    // as the exception leaves.
    std::unique_ptr<ZOVTarget> second = scopelet::pairKind(v.type) ? target("object1") : nullptr;
    std::unique_ptr<ZOVTarget> first = target("object0");
    // Released only once both reads have succeeded; makeConstraint receives them as raw pointers.
    v.first = first.release();
    v.second = second.release();
    return scopelet::makeConstraint(v);
}

ProblemPtr problemFrom(Ogre::SceneManager* sceneManager, const TiXmlElement* element, const std::string& id)
{
    // Held by ProblemPtr, so any failure below frees the problem and the constraints already
    // added.
    ProblemPtr problem(new ZOVProblem(id));
    // All four corners are read before the field of view and roll, which fixes the order in which
    // missing attributes are reported.
    const Ogre::Vector3 lookAtUpper =
        scopelet::parseVector3(SerializerKRD::GET(element, "lookAtUpperCorner"));
    const Ogre::Vector3 lookAtLower =
        scopelet::parseVector3(SerializerKRD::GET(element, "lookAtLowerCorner"));
    const Ogre::Vector3 positionUpper =
        scopelet::parseVector3(SerializerKRD::GET(element, "positionUpperCorner"));
    const Ogre::Vector3 positionLower =
        scopelet::parseVector3(SerializerKRD::GET(element, "positionLowerCorner"));
    // Field of view and roll are stored as read, with no range check in this function.
    problem->maxFOVy = SerializerKRD::GET_FLOAT(element, "maxFOVy");
    problem->minFOVy = SerializerKRD::GET_FLOAT(element, "minFOVy");
    problem->maxRoll = SerializerKRD::GET_FLOAT(element, "maxRoll");
    problem->minRoll = SerializerKRD::GET_FLOAT(element, "minRoll");
    problem->lookAtBox = newBox(lookAtLower, lookAtUpper);
    problem->positionBox = newBox(positionLower, positionUpper);

    // A problem without a "constraints" element gets no constraints rather than an error, and
    // children with other names are skipped.
    const TiXmlElement* list = element->FirstChildElement("constraints");
    // A repeated id keeps the first constraint; the later one goes.
    for (const TiXmlElement* child = list ? list->FirstChildElement("constraint") : nullptr; child;
         child = child->NextSiblingElement("constraint"))
        scopelet::addConstraint(*problem, scopelet::readConstraint(sceneManager, child));
    return problem;
}

/// Runs `read` for the element of `id`, putting a failure in the element's context.
template <typename Read> auto inContext(const char* element, const std::string& id, const Read& read)
{
    // Only std::string failures are wrapped; any other exception type passes out unchanged.
    try {
        return read();
    } catch (const std::string& inner) {
        throw scopelet::parsingError(element, id, inner);
    }
}

/// The element's "id"; a failure is put in the element's context without one.
std::string idOf(const char* element, const TiXmlElement* xml)
{
    // A missing id gives, for example, "Error in parsing the problem: attribute 'id' not found".
    try {
        return SerializerKRD::GET(xml, "id");
    } catch (const std::string& inner) {
        throw scopelet::parsingError(element, inner);
    }
}

} // namespace

std::string SerializerKRD::GET(const TiXmlElement* element, const std::string& name)
{
    // TinyXML returns null for an absent attribute; an empty attribute is returned as empty text
    // and accepted.
    const char* text = element->Attribute(name.c_str());
    if (!text)
        throw "attribute '" + name + "' not found";
    return text;
}

float SerializerKRD::GET_FLOAT(const TiXmlElement* element, const std::string& name)
{
    return scopelet::toFloat(scopelet::parseReal(GET(element, name)));
}

ZOVTarget* SerializerKRD::GET_TARGET(Ogre::SceneManager* sceneManager, const TiXmlElement* element,
                                     const std::string& name)
{
    const std::string entityName = GET(element, name);
    // A null scene manager is reported like a missing entity, so the entity lookup never runs
    // without a scene.
    if (!sceneManager || !sceneManager->hasEntity(entityName))
        throw "entity '" + entityName + "' not found in the current scene";
    // The caller owns the new target.
    return new ZOVTarget(sceneManager->getEntity(entityName));
}

void SerializerKRD::SET_ATTRIBUTE(float value, TiXmlElement* element, const std::string& name)
{
    element->SetAttribute(name, scopelet::formatReal(value));
}

void SerializerKRD::SET_ATTRIBUTE(ZOVTarget* target, TiXmlElement* element, const std::string& name)
{
    // A target with no entity writes no attribute.
    if (target && target->entity)
        element->SetAttribute(name, target->entity->getName());
}

TiXmlElement* SerializerKRD::GET_XML(ZOVProblem* problem)
{
    // Held in a unique_ptr until the end, so an exception from a nested GET_XML frees the partial
    // tree; each LinkEndChild hands its child to the parent.
    auto element = std::make_unique<TiXmlElement>("problem");
    element->SetAttribute("id", problem->id);
    // Both boxes are dereferenced, so the problem must have them set.
    element->SetAttribute("positionLowerCorner", scopelet::formatVector(problem->positionBox->getMinimum()));
    element->SetAttribute("positionUpperCorner", scopelet::formatVector(problem->positionBox->getMaximum()));
    element->SetAttribute("lookAtLowerCorner", scopelet::formatVector(problem->lookAtBox->getMinimum()));
    element->SetAttribute("lookAtUpperCorner", scopelet::formatVector(problem->lookAtBox->getMaximum()));
    SET_ATTRIBUTE(problem->minRoll, element.get(), "minRoll");
    SET_ATTRIBUTE(problem->maxRoll, element.get(), "maxRoll");
    SET_ATTRIBUTE(problem->minFOVy, element.get(), "minFOVy");
    SET_ATTRIBUTE(problem->maxFOVy, element.get(), "maxFOVy");
    auto* constraints = new TiXmlElement("constraints");
    element->LinkEndChild(constraints);
    for (const auto& entry : problem->constraints)
        constraints->LinkEndChild(GET_XML(entry.second));
    return element.release();
}

TiXmlElement* SerializerKRD::GET_XML(ZOVConstraint* constraint)
{
    auto element = std::make_unique<TiXmlElement>("constraint");
    element->SetAttribute("id", constraint->id);
    element->SetAttribute("type", constraint->getStringConstraintType());
    SET_ATTRIBUTE(constraint->weight, element.get(), "weight");
    SET_ATTRIBUTE(constraint->startTime, element.get(), "fromTime");
    SET_ATTRIBUTE(constraint->endTime, element.get(), "toTime");
    SET_ATTRIBUTE(constraint->minValue, element.get(), "min");
    SET_ATTRIBUTE(constraint->maxValue, element.get(), "max");
    SET_ATTRIBUTE(constraint->desiredValue, element.get(), "value");
    // Targets are written as object0, object1, and so on by index, the names the reader expects.
    for (std::size_t i = 0; i < constraint->targets.size(); ++i)
        SET_ATTRIBUTE(constraint->targets[i], element.get(), "object" + std::to_string(i));
    if (const auto* orientation = dynamic_cast<const OrientationConstraint*>(constraint))
        element->SetAttribute("horizontal", orientation->horizontal ? "true" : "false");
    if (const auto* location = dynamic_cast<const RelativeSpatialLocationConstraint*>(constraint))
        SET_ATTRIBUTE(static_cast<float>(location->descriptor), element.get(), "descriptor");
    if (const auto* framing = dynamic_cast<const FramingConstraint*>(constraint)) {
        element->SetAttribute("FrameUpperRightCorner", scopelet::formatVector(framing->lowerRight));
        element->SetAttribute("FrameLowerLeftCorner", scopelet::formatVector(framing->upperLeft));
    }
    return element.release();
}

TiXmlElement* SerializerKRD::GET_XML(ZOVSolver* solver)
{
    auto element = std::make_unique<TiXmlElement>("solver");
    element->SetAttribute("id", solver->getID());
    element->SetAttribute("type", solver->getType());
    // Only a PSOSolver writes its parameters; any other solver gets just id and type. The counts
    // are written as floats, which the reader truncates back to int.
    if (const auto* swarm = dynamic_cast<const PSOSolver*>(solver)) {
        SET_ATTRIBUTE(static_cast<float>(swarm->numParticles), element.get(), "numParticles");
        SET_ATTRIBUTE(swarm->c1, element.get(), "c1");
        SET_ATTRIBUTE(swarm->c2, element.get(), "c2");
        SET_ATTRIBUTE(swarm->maxInertiaWeight, element.get(), "maxInertiaWeight");
        SET_ATTRIBUTE(swarm->minInertiaWeight, element.get(), "minInertiaWeight");
        SET_ATTRIBUTE(static_cast<float>(swarm->maxIterations), element.get(), "maxIterations");
        element->SetAttribute("strategy", swarm->getStrategy());
    }
    return element.release();
}

TiXmlElement* SerializerKRD::GET_XML(ZOVCameraEvaluator* evaluator)
{
    // Evaluators carry only an id and a type in the XML.
    auto* element = new TiXmlElement("evaluator");
    element->SetAttribute("id", evaluator->getID());
    element->SetAttribute("type", evaluator->getType());
    return element;
}

TiXmlElement* SerializerKRD::GET_XML(ZovCore* core)
{
    auto element = std::make_unique<TiXmlElement>("zov");
    // A missing part is left out, and GET_ZOV refuses a document written without one, since each
    // reader throws on a missing element.
    if (core->problem)
        element->LinkEndChild(GET_XML(core->problem));
    if (core->solver)
        element->LinkEndChild(GET_XML(core->solver));
    if (core->evaluator)
        element->LinkEndChild(GET_XML(core->evaluator));
    return element.release();
}

ZOVProblem* SerializerKRD::GET_PROBLEM(Ogre::SceneManager* sceneManager, const TiXmlElement* element)
{
    // The caller takes ownership of the released object.
    return scopelet::readProblem(sceneManager, element).release();
}

ZOVConstraint* SerializerKRD::GET_CONSTRAINT(Ogre::SceneManager* sceneManager, const TiXmlElement* element)
{
    return scopelet::readConstraint(sceneManager, element).release();
}

PSOSolver* SerializerKRD::GET_SOLVER(const TiXmlElement* element)
{
    return scopelet::readSolver(element).release();
}

ZOVCameraEvaluator* SerializerKRD::GET_EVALUATOR(Ogre::SceneManager* sceneManager,
                                                 const TiXmlElement* element)
{
    return scopelet::readEvaluator(sceneManager, element).release();
}

ZovCore* SerializerKRD::GET_ZOV(Ogre::SceneManager* sceneManager, const TiXmlElement* element)
{
    if (!element)
        throw std::string("XML element for the ZOV not found");
    // Problem, solver and evaluator are all read before the core is built, in that order, so the
    // first faulty part is the one reported and a failure leaves nothing built.
    ProblemPtr problem = scopelet::readProblem(sceneManager, element->FirstChildElement("problem"));
    std::unique_ptr<ZOVSolver> solver = scopelet::readSolver(element->FirstChildElement("solver"));
    std::unique_ptr<ZOVCameraEvaluator> evaluator =
        scopelet::readEvaluator(sceneManager, element->FirstChildElement("evaluator"));
    scopelet::EnginePtr core(new ZovCore());
    // Solver and evaluator are moved into the core.
    scopelet::replaceSolver(*core, std::move(solver));
    scopelet::replaceEvaluator(*core, std::move(evaluator));
    // The problem is released into the core only once the core exists, so a throw before this
    // point still frees it.
    core->problem = problem.release();
    return core.release();
}

scopelet::ProblemPtr scopelet::readProblem(Ogre::SceneManager* sceneManager, const TiXmlElement* element)
{
    if (!element)
        throw std::string("XML element for the ZOV problem not found");
    // The id is read outside inContext, so a missing id is reported without one.
    const std::string id = idOf("problem", element);
    return inContext("problem", id, [&] { return problemFrom(sceneManager, element, id); });
}

scopelet::ConstraintPtr scopelet::readConstraint(Ogre::SceneManager* sceneManager,
                                                 const TiXmlElement* element)
{
    if (!element)
        throw std::string("XML element for the ZOV constraint not found");
    const std::string id = idOf("constraint", element);
    return inContext("constraint", id, [&] { return constraintFrom(sceneManager, element, id); });
}

std::unique_ptr<PSOSolver> scopelet::readSolver(const TiXmlElement* element)
{
    if (!element)
        throw std::string("XML element for the ZOV solver not found");
    const std::string id = idOf("solver", element);
    struct Read
    {
        std::unique_ptr<PSOSolver> solver;
        std::string strategy;
        float maxIterations, minInertiaWeight, maxInertiaWeight, c2, c1, numParticles;
    };
    // All attributes are read inside inContext, so a missing one is reported with the solver's id,
    // in the order strategy, maxIterations, minInertiaWeight, maxInertiaWeight, c2, c1,
    // numParticles.
    Read read = inContext("solver", id, [&] {
        // The type is checked before anything is built.
        if (SerializerKRD::GET(element, "type") != "PSOSolver")
            throw std::string("type not recognized");
        Read r;
        r.solver = std::make_unique<PSOSolver>(id);
        r.strategy = SerializerKRD::GET(element, "strategy");
        r.maxIterations = SerializerKRD::GET_FLOAT(element, "maxIterations");
        r.minInertiaWeight = SerializerKRD::GET_FLOAT(element, "minInertiaWeight");
        r.maxInertiaWeight = SerializerKRD::GET_FLOAT(element, "maxInertiaWeight");
        r.c2 = SerializerKRD::GET_FLOAT(element, "c2");
        r.c1 = SerializerKRD::GET_FLOAT(element, "c1");
        r.numParticles = SerializerKRD::GET_FLOAT(element, "numParticles");
        return r;
    });
    // Checked before the counts are truncated to int, which values beyond int's range would make undefined;
    // the refusal already names the solver.
    scopelet::checkPSOParameters(id, read.numParticles, read.c1, read.c2, read.maxInertiaWeight,
                                 read.minInertiaWeight, read.maxIterations);
    // The casts truncate, so a numParticles of 30.9 gives 30 particles.
    read.solver->setPSOParameters(static_cast<int>(read.numParticles), read.c1, read.c2,
                                  read.maxInertiaWeight, read.minInertiaWeight,
                                  static_cast<int>(read.maxIterations), read.strategy);
    // read.solver is a member of a local, which a return would not move implicitly, hence
    // std::move.
    return std::move(read.solver);
}

std::unique_ptr<ZOVCameraEvaluator> scopelet::readEvaluator(Ogre::SceneManager* sceneManager,
                                                            const TiXmlElement* element)
{
    if (!element)
        throw std::string("XML element for the ZOV evaluator not found");
    const std::string id = idOf("evaluator", element);
    return inContext("evaluator", id,
                     [&] { return newEvaluator(SerializerKRD::GET(element, "type"), sceneManager, id); });
}

void SerializerKRD::SAVE(TiXmlElement* element, const std::string& fileName)
{
    // TinyXML's InsertEndChild inserts a copy, so the caller keeps ownership of element.
    TiXmlDocument document("KRD");
    document.InsertEndChild(*element);
    // Written beside the file and then put in its place, so that a failed write leaves the old file whole.
    const std::string partial = fileName + ".partial";
    // When either the save or the rename fails, the partial file is removed and a std::string
    // naming the target file is thrown.
    if (!document.SaveFile(partial) || std::rename(partial.c_str(), fileName.c_str()) != 0) {
        std::remove(partial.c_str());
        throw "file '" + fileName + "' could not be written";
    }
}

ZOVProblem* SerializerKRD::Clone(ZOVProblem* problem)
{
    // The copy gets the same box pointers and the same constraint objects as the original, not
    // copies of the constraints.
    auto* copy = new ZOVProblem(problem->id);
    copy->setProblemBounds(problem->positionBox, problem->lookAtBox, Ogre::Radian(problem->minRoll),
                           Ogre::Radian(problem->maxRoll), Ogre::Radian(problem->minFOVy),
                           Ogre::Radian(problem->maxFOVy));
    for (const auto& entry : problem->constraints)
        copy->addConstraint(entry.second);
    return copy;
}
