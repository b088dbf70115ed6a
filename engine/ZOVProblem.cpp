/*
 * Keeps a camera problem's weighted constraints by id, together with an index from entity name to
 * the targets those constraints are about, and keeps the two in step. addConstraint and
 * removeConstraint are the only paths that change both: the constraint map is updated first or
 * last, and insertTargets or removeTargets adjusts the index in between. The link to the camera
 * evaluator always passes through setCameraEvaluator, which the constructors, the assignment and
 * the destructor all use. That way the evaluator's set of bound problems always matches what each
 * problem points to.
 */
#include "ZOVProblem.h"

#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <utility>

namespace {

/// The first target on the named entity among the constraints, in id order.
ZOVTarget* targetOn(const std::map<std::string, ZOVConstraint*>& constraints, const std::string& entityName)
{
    // Walks the map in id order and skips null targets, so the result is the lowest-id
    // constraint's first non-null target on that entity.
    for (const auto& entry : constraints)
        for (ZOVTarget* target : entry.second->targets)
            if (target && target->entity->getName() == entityName)
                return target;
    return nullptr;
}

} // namespace

ZOVProblem::ZOVProblem(std::string id) : id(std::move(id))
{
}

ZOVProblem::~ZOVProblem()
{
    // Setting null makes the current evaluator forget this problem, so it is not left holding a
    // pointer to a destroyed one.
    setCameraEvaluator(nullptr);
}

ZOVProblem::ZOVProblem(const ZOVProblem& other)
    : id(other.id), positionBox(other.positionBox), lookAtBox(other.lookAtBox), minRoll(other.minRoll),
      maxRoll(other.maxRoll), minFOVy(other.minFOVy), maxFOVy(other.maxFOVy), constraints(other.constraints),
      targets(other.targets)
{
    // cameraEvaluator is still null at this point because the initialiser list leaves it out, so
    // the early return is not taken and the copy is registered with the evaluator in its own
    // right.
    setCameraEvaluator(other.cameraEvaluator);
}

ZOVProblem& ZOVProblem::operator=(const ZOVProblem& other)
{
    if (this == &other)
        return *this;
    id = other.id;
    positionBox = other.positionBox;
    lookAtBox = other.lookAtBox;
    minRoll = other.minRoll;
    maxRoll = other.maxRoll;
    minFOVy = other.minFOVy;
    maxFOVy = other.maxFOVy;
    constraints = other.constraints;
    targets = other.targets;
    // Unbinds this problem from its previous evaluator, if that evaluator differs, before binding
    // it to the other's.
    setCameraEvaluator(other.cameraEvaluator);
    return *this;
}

void ZOVProblem::setCameraEvaluator(ZOVCameraEvaluator* evaluator)
{
    // Returning on the same evaluator stops an evaluator from being told to forget a problem that
    // stays bound to it.
    if (evaluator == cameraEvaluator)
        return;
    if (cameraEvaluator)
        cameraEvaluator->forgetProblem(this);
    cameraEvaluator = evaluator;
    if (evaluator)
        evaluator->boundProblems.insert(this);
}

void ZOVProblem::setProblemBounds(Ogre::AxisAlignedBox* position, Ogre::AxisAlignedBox* lookAt,
                                  Ogre::Radian minRoll, Ogre::Radian maxRoll, Ogre::Radian minFOVy,
                                  Ogre::Radian maxFOVy)
{
    // Only the pointers are stored; the boxes must outlive the problem. The ranges are kept as
    // plain radians.
    positionBox = position;
    lookAtBox = lookAt;
    this->minRoll = minRoll.valueRadians();
    this->maxRoll = maxRoll.valueRadians();
    this->minFOVy = minFOVy.valueRadians();
    this->maxFOVy = maxFOVy.valueRadians();
}

void ZOVProblem::addConstraint(ZOVConstraint* constraint)
{
    // A duplicate id fails the emplace, and the function returns before the index is touched.
    if (!constraints.emplace(constraint->id, constraint).second)
        return;
    insertTargets(constraint, targets);
}

void ZOVProblem::removeConstraint(std::string id)
{
    const auto found = constraints.find(id);
    if (found == constraints.end())
        return;
    // Runs before the erase because removeTargets still reads the constraint's id and targets.
    removeTargets(found->second, targets);
    constraints.erase(found);
}

void ZOVProblem::insertTargets(ZOVConstraint* constraint, std::map<std::string, TargetInfo>& targetMap)
{
    for (ZOVTarget* target : constraint->targets) {
        if (!target)
            continue;
        // For constraint A of weight 2 whose two targets are both "box": the first target creates
        // an entry of weight 2, and the second raises it to 4. A is recorded once, because the
        // emplace below does nothing the second time.
        const auto [entry, created] = targetMap.try_emplace(target->entity->getName());
        TargetInfo& info = entry->second;
        if (created) {
            info.target = target;
            info.weight = constraint->weight;
        } else {
            info.weight += constraint->weight;
        }
        info.constraints.emplace(constraint->id, constraint);
    }
}

void ZOVProblem::removeTargets(ZOVConstraint* constraint, std::map<std::string, TargetInfo>& targetMap)
{
    for (ZOVTarget* target : constraint->targets) {
        if (!target)
            continue;
        const std::string& name = target->entity->getName();
        const auto entry = targetMap.find(name);
        if (entry == targetMap.end())
            continue; // a pair on one entity whose entry went with the first target
        TargetInfo& info = entry->second;
        info.constraints.erase(constraint->id);
        // The entry is erased without subtracting, so float leftovers such as 0.1 + 0.2 − 0.2 −
        // 0.1 never leave a ghost entry behind.
        if (info.constraints.empty()) {
            targetMap.erase(entry);
            continue;
        }
        info.weight -= constraint->weight;
        // A re-pick is needed only when the leaving constraint supplied the named target. The
        // remaining constraints are searched by that same entity name.
        if (info.target != target)
            continue;
        if (ZOVTarget* other = targetOn(info.constraints, name))
            info.target = other;
    }
}

float ZOVProblem::getMaxFitness() const
{
    float sum = 0.0f;
    // Adds the weights in map order, that is by id, so the same problem always yields the same
    // float sum.
    for (const auto& entry : constraints)
        sum += entry.second->weight;
    return sum;
}

float ZOVProblem::evaluateCamera(ZOVCamera* camera, std::string id)
{
    const auto found = constraints.find(id);
    if (found == constraints.end())
        return 0.0f;
    // The weight is applied here. The satisfaction itself comes from the constraint.
    return found->second->weight * found->second->constraintSatisfation(camera);
}

float ZOVProblem::evaluateCamera(ZOVCamera* camera)
{
    // Uses whatever evaluator is currently bound, unchecked.
    return cameraEvaluator->evaluateCamera(camera);
}

Ogre::AxisAlignedBox* ZOVProblem::getTargetsAABB(bool) const
{
    // Ogre's default box is null and merging into it adopts the first target's box, so an empty
    // index yields a null box. The boolean argument is ignored.
    auto* box = new Ogre::AxisAlignedBox();
    for (const auto& entry : targets)
        box->merge(entry.second.target->getAABB());
    return box;
}

std::array<float, 16> scopelet::searchBounds(const ZOVProblem& problem)
{
    const Ogre::Vector3& positionMin = problem.positionBox->getMinimum();
    const Ogre::Vector3& positionMax = problem.positionBox->getMaximum();
    const Ogre::Vector3& lookAtMin = problem.lookAtBox->getMinimum();
    const Ogre::Vector3& lookAtMax = problem.lookAtBox->getMaximum();
    // There are 16 values, a low and high for each of 8 dimensions, in the order the solver
    // indexes as bounds[2d] and bounds[2d+1].
    return {positionMin.x,   positionMax.x,   positionMin.y,   positionMax.y,  positionMin.z, positionMax.z,
            lookAtMin.x,     lookAtMax.x,     lookAtMin.y,     lookAtMax.y,    lookAtMin.z,   lookAtMax.z,
            problem.minRoll, problem.maxRoll, problem.minFOVy, problem.maxFOVy};
}

bool scopelet::inPositionBox(const ZOVProblem& problem, float x, float y, float z)
{
    const Ogre::Vector3& min = problem.positionBox->getMinimum();
    const Ogre::Vector3& max = problem.positionBox->getMaximum();
    // Bounds are inclusive on both ends. With min.x above max.x, no x passes both comparisons.
    return min.x <= x && x <= max.x && min.y <= y && y <= max.y && min.z <= z && z <= max.z;
}
